/*
 * Checks a folder of level files and reports the outcome as text and an exit status.
 * CheckLevelFolder lists the folder, loads each properly named file and then looks for gaps in the
 * numbers, collecting everything in a report without printing. CheckLevels reads the arguments,
 * settles which folder is meant, runs that check and prints the report. Faults in the levels never
 * stop the check early, so one run shows them all.
 */
#include "tools/check_levels.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <ostream>
#include <set>
#include <system_error>

#include "core/level_file.h"
#include "tools/assets_dir.h"
#include "tools/commands.h"

namespace {

// The value of an option given as `--name VALUE` or `--name=VALUE`; advances `i` past it.
// Sets `error` when the value is missing.
std::optional<std::string> OptionValue(std::span<const std::string> args, std::size_t& i, std::string_view name,
                                       std::string& error) {
    const std::string& arg = args[i];
    if (arg == name) {
        // A next word that starts with a dash is taken for another option, so `--assets --strict`
        // is an error; a folder with such a name needs the `=` form.
        if (i + 1 >= args.size() || args[i + 1].starts_with("-")) {
            error = std::string(name) + " needs a folder";
            return std::nullopt;
        }
        return args[++i];
    }
    // The length test comes first so that the character after the name exists. `--assetsX` fails
    // the `=` test and ends up as an unknown option, while `--assets=` gives an empty value, which
    // later counts as no folder named.
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        return arg.substr(name.size() + 1);
    }
    // No value and no error means the argument is something else; callers must look at `error` to
    // tell this from a missing value.
    return std::nullopt;
}

// The designers' notes beside the levels: Markdown pages, pictures, and a folder of pictures.
bool IsLevelDocumentation(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    const std::filesystem::path& path = entry.path();
    // A folder is judged by its name alone, so one called notes.md does not pass as a page.
    if (entry.is_directory(ec)) return path.filename() == "pictures";
    return path.extension() == ".md" || path.extension() == ".png";
}

}  // namespace

LevelFolderReport CheckLevelFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    LevelFolderReport report;
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    fs::directory_iterator it(dir, ec);
    if (!ec) {
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            entries.push_back(*it);
        }
    }
    // Catches a failure to open the folder as well as one while stepping through it, so a partly
    // read folder is never judged on half its files.
    if (ec) {
        report.faults.push_back({dir.string(), "", 0, 0, "cannot read the folder: " + ec.message()});
        return report;
    }
    // Directory order is unspecified; sorting makes the report come out the same on each run.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });

    std::set<int> numbers;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) continue;  // editors' and version control's own files
        if (IsLevelDocumentation(entry)) continue;
        const auto number = LevelNumberFromFileName(name);
        if (!number) {
            report.faults.push_back({entry.path().string(), "", 0, 0,
                                     "is not a level file: level files are named NNN.json, from 001.json"});
            continue;
        }
        // Tested before the number is recorded: a folder named 003.json is a fault here, and if
        // 004.json exists, 003 is also reported as missing.
        if (!entry.is_regular_file(ec)) {
            report.faults.push_back({entry.path().string(), "", 0, 0, "is not a regular file"});
            continue;
        }
        ++report.levelFiles;
        // Recorded whatever the loading finds, so a broken level is not reported as a gap too.
        numbers.insert(*number);
        const LevelFileResult result = LoadLevelFile(entry.path());
        report.faults.insert(report.faults.end(), result.faults.begin(), result.faults.end());
        report.warnings.insert(report.warnings.end(), result.warnings.begin(), result.warnings.end());
    }
    // The gap search below reads the largest number, which needs a set that is not empty.
    if (numbers.empty()) {
        report.faults.push_back({dir.string(), "", 0, 0, "holds no level files (NNN.json)"});
        return report;
    }
    // With 001, 002 and 005 present this reports 003 and 004. Levels missing after the highest
    // number cannot be noticed.
    for (int n = 1; n < *numbers.rbegin(); ++n) {
        if (!numbers.count(n)) {
            report.faults.push_back({(dir / LevelFileName(n)).string(), "", 0, 0,
                                     "is missing: levels are numbered from 001 without gaps"});
        }
    }
    return report;
}

int CheckLevels(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> dir;
    std::optional<std::string> assets;
    bool strict = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            PrintCommandHelp(*FindCommand("check-levels"), out);
            return 0;
        }
        if (arg == "--strict") {
            strict = true;
            continue;
        }
        std::string error;
        if (auto value = OptionValue(args, i, "--assets", error)) {
            assets = *value;
            continue;
        }
        // A missing `--assets` value has already set `error`, so the second option is tried only
        // when the first did not match.
        if (error.empty()) {
            if (auto value = OptionValue(args, i, "--data-dir", error)) continue;  // no saves are touched
        }
        if (!error.empty()) {
            err << "chipfall: check-levels: " << error << "\n";
            return 2;
        }
        if (arg.starts_with("-")) {
            err << "chipfall: check-levels: unknown option '" << arg << "' (see chipfall help check-levels)\n";
            return 2;
        }
        // An optional rather than an empty string, so even an empty first DIR counts as given.
        if (dir) {
            err << "chipfall: check-levels: give one folder, not '" << *dir << "' and '" << arg << "'\n";
            return 2;
        }
        dir = arg;
    }
    std::filesystem::path folder;
    // A DIR on the command line settles the folder by itself; `--assets` is then accepted but not
    // looked at.
    if (dir) {
        folder = *dir;
    } else {
        std::filesystem::path data = assets ? std::filesystem::path(*assets) : std::filesystem::path();
        if (std::string error; !ResolveAssetsDir(data, error)) {
            err << "chipfall: check-levels: " << error << "\n";
            return 2;
        }
        folder = data / "levels";
    }

    const LevelFolderReport report = CheckLevelFolder(folder);
    for (const std::string& line : FormatLevelFaults(report.faults)) err << line << "\n";
    for (const std::string& line : FormatLevelFaults(report.warnings, true)) err << line << "\n";
    // Counts distinct files: three faults in 002.json and one in 004.json read as "4 faults in 2
    // files".
    auto files = [](const std::vector<LevelFault>& list) {
        std::set<std::string> names;
        for (const LevelFault& f : list) names.insert(f.file);
        return names.size();
    };
    auto count = [](std::size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    out << "check-levels: " << count(static_cast<std::size_t>(report.levelFiles), "level file") << " in "
        << folder.string() << ", ";
    // Warnings do not spoil "all valid": the line can read "all valid, 2 warnings in 1 file".
    if (report.faults.empty()) {
        out << "all valid";
    } else {
        out << count(report.faults.size(), "fault") << " in " << count(files(report.faults), "file");
    }
    if (!report.warnings.empty()) {
        out << (report.faults.empty() ? ", " : "; ") << count(report.warnings.size(), "warning") << " in "
            << count(files(report.warnings), "file");
    }
    out << "\n";
    // Faults are tested first, so a folder with both faults and warnings gives 2 even with
    // `--strict`.
    if (!report.faults.empty()) return 2;
    return strict && !report.warnings.empty() ? 1 : 0;
}

int RunCheckLevels(std::span<const std::string> args) { return CheckLevels(args, std::cout, std::cerr); }
