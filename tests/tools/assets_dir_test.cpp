/*
 * Checks how the folder with the game's data is chosen, at two levels. The first fixture lays out
 * good and broken folders and hands FindAssetsDir tables of places, comparing the folder found or
 * the wording of the error. The second puts the built program into an installed layout and runs it
 * through the shell, reading back its exit status and both outputs. Each fixture keeps its files
 * in a TempDir of its own, so they go when the test ends.
 */
#include "tools/assets_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "../support/program_run.h"
#include "../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Folders to search: "whole" and "other" hold every piece of the game's data (empty), "partial"
// lacks its interface texts, "file" is a plain file and "missing" is not there.
class AssetsDirSearchTest : public testing::Test {
protected:
    AssetsDirSearchTest() {
        for (const char* name : {"whole", "other", "partial"}) {
            const fs::path dir = Place(name);
            for (const char* folder : {"art", "clips", "levels", "ui"}) fs::create_directories(dir / folder);
            for (const char* file : {"art/manifest.json", "ui/strings.json", "sorting_layers.json"})
                std::ofstream(dir / file) << "{}";
        }
        // Only the file goes and its ui folder stays, so the search has to look for single files
        // to see the fault; the error expected is "partial (no ui/strings.json)".
        fs::remove(Place("partial") / "ui" / "strings.json");
        std::ofstream(Place("file")) << "not a folder";
    }

    // An empty name stays an empty path. Joined to the temporary folder it would name that folder
    // itself, and a case could no longer say "no such place" or "nothing found".
    fs::path Place(const std::string& name) const { return name.empty() ? fs::path() : tmp_.path() / name; }

    TempDir tmp_{"chipfall-assets-"};
};

struct SearchCase {
    const char* what;
    const char* given;
    std::optional<const char*> environment;  // a place's name, or a literal "" for a variable set empty
    const char* installed;
    const char* sourceTree;
    const char* found;                       // empty: nothing found
    std::vector<std::string> named;          // what the error line names, in order
};

TEST_F(AssetsDirSearchTest, TakesTheFirstPlaceThatHoldsTheData) {
    const std::vector<SearchCase> cases = {
        {"--assets wins over everything", "partial", "other", "whole", "whole", "partial", {}},
        {"CHIPFALL_DATA comes next", "", "other", "whole", "whole", "other", {}},
        {"an empty CHIPFALL_DATA counts as unset", "", "", "whole", "other", "whole", {}},
        {"the installed data before the source tree", "", std::nullopt, "whole", "other", "whole", {}},
        {"a broken installation falls back to the source tree", "", std::nullopt, "partial", "other", "other", {}},
        {"an installed build has no source tree", "", std::nullopt, "partial", "", "",
         {"partial (no ui/strings.json)", "give --assets DIR or set CHIPFALL_DATA"}},
        {"every place tried is named", "", std::nullopt, "missing", "file", "",
         {"missing (no such folder)", "file (not a folder)"}},
        {"a missing --assets is not replaced by another", "missing", "other", "whole", "whole", "",
         {"--assets ", "missing (no such folder)"}},
        {"nor is a CHIPFALL_DATA that is no folder", "", "file", "whole", "whole", "",
         {"CHIPFALL_DATA=", "file (not a folder)"}},
    };
    for (const SearchCase& c : cases) {
        AssetsDirPlaces places;
        places.given = Place(c.given);
        // The first star opens the optional and the second reads the text's first character. So
        // nullopt leaves the variable unset, "" makes it set but empty, and "other" becomes a full
        // path.
        if (c.environment) places.environment = **c.environment ? Place(*c.environment).string() : std::string();
        places.installed = Place(c.installed);
        places.sourceTree = Place(c.sourceTree);
        const AssetsDirSearch search = FindAssetsDir(places);
        EXPECT_EQ(search.dir, Place(c.found)) << c.what;
        if (*c.found) {
            EXPECT_EQ(search.error, "") << c.what;
            continue;
        }
        EXPECT_TRUE(search.error.starts_with("no game data found: tried ")) << c.what << ": " << search.error;
        EXPECT_EQ(search.error.find('\n'), std::string::npos) << c.what;
        std::size_t at = 0;
        for (const std::string& part : c.named) {
            // Each search starts where the last part was found, which is what checks the order.
            // Once a part is not found, `at` is npos and the later parts fail too, so the first
            // failure is the one to read.
            at = search.error.find(part, at);
            EXPECT_NE(at, std::string::npos) << c.what << ": '" << part << "' in order in: " << search.error;
        }
        // Places after a folder the player named are not tried at all.
        if (*c.given || (c.environment && **c.environment)) {
            // The failing cases that get here have "whole" both as the installed folder and as the
            // source tree, so its path in the error would show that the search had gone on.
            EXPECT_EQ(search.error.find(Place("whole").string()), std::string::npos) << c.what << ": " << search.error;
        }
    }
}

// The built program moved into a folder of its own with the game's data installed beside it,
// as a package lays them out: bin/chipfall and share/chipfall.
class InstalledLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root() / "bin");
        fs::create_directories(root() / "share");
        std::error_code ec;
        // /proc/self/exe names the link that was run, so a hard link is as good as a copy.
        fs::create_hard_link(CHIPFALL_BINARY, program(), ec);
        // A hard link cannot cross file systems, and the temporary folder may be on another one
        // than the build. The error code keeps that from throwing, and a copy takes the link's
        // place.
        if (ec) fs::copy_file(CHIPFALL_BINARY, program());
        // A link spares copying the data. Removing the temporary folder deletes the link and does
        // not follow it into the source tree.
        fs::create_directory_symlink(CHIPFALL_SOURCE_DATA_DIR, root() / "share" / "chipfall");
    }

    fs::path root() const { return tmp_.path() / "prefix"; }
    fs::path program() const { return root() / "bin" / "chipfall"; }

    // Runs the moved program from the test's folder with `environment` before it.
    program_run::Output Run(const std::string& environment, const std::vector<std::string>& args) const {
        const fs::path home = tmp_.path() / "home";
        fs::create_directories(home);
        // env first drops the caller's CHIPFALL_DATA and then applies the assignments, so
        // `environment` can set it again. HOME and XDG_DATA_HOME lead into the temporary folder to
        // keep the player's own files out of the run. `environment` goes in unquoted, so the
        // caller quotes its values.
        std::string cmd = "cd " + program_run::Quote(tmp_.path().string()) + " && env -u CHIPFALL_DATA HOME=" +
                          program_run::Quote(home.string()) + " XDG_DATA_HOME=" +
                          program_run::Quote((home / "share").string()) + " " + environment + " " +
                          program_run::Quote(program().string());
        for (const std::string& a : args) cmd += " " + program_run::Quote(a);
        const fs::path out = tmp_.path() / "stdout", err = tmp_.path() / "stderr";
        cmd += " >" + program_run::Quote(out.string()) + " 2>" + program_run::Quote(err.string());
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, program_run::Slurp(out), program_run::Slurp(err)};
    }

    TempDir tmp_{"chipfall-installed-"};
};

TEST_F(InstalledLayoutTest, FindsTheDataInstalledBesideIt) {
    const program_run::Output o = Run("", {"check-levels"});
    EXPECT_EQ(o.status, 0) << o.err;
    // The path expected is the one through the link in share, not the source folder the link leads
    // to.
    EXPECT_NE(o.out.find(" in " + (root() / "share" / "chipfall" / "levels").string() + ", all valid"),
              std::string::npos)
        << o.out;
}

TEST_F(InstalledLayoutTest, AMissingDataFolderIsOneLineNamingItAndStatusTwo) {
    const std::string missing = (tmp_.path() / "nowhere").string();
    const std::string script = (tmp_.path() / "script.txt").string();
    // The script exists and is valid, so the data folder is the only thing the run command can
    // complain about.
    std::ofstream(script) << "dump\n";
    const std::vector<std::vector<std::string>> commands = {
        {"check-levels"},
        {"run", "--seed", "1", "--script", script},
        {"sim", "--levels", "1", "--plays", "1", "--bot", "random", "--seed", "1"},
        {"shot", "--level-number", "1", "--out", (tmp_.path() / "shot.png").string()},
        {"play"},
    };
    // Good data still lies beside the program here, so status 2 also shows that a folder named in
    // the environment is not replaced by the installed one.
    for (const auto& args : commands) {
        const program_run::Output o = Run("CHIPFALL_DATA=" + program_run::Quote(missing), args);
        EXPECT_EQ(o.status, 2) << args.front() << ": " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args.front() << ": " << o.err;
        EXPECT_NE(o.err.find("CHIPFALL_DATA=" + missing + " (no such folder)"), std::string::npos)
            << args.front() << ": " << o.err;
        EXPECT_EQ(o.out, "") << args.front();
    }
    EXPECT_FALSE(fs::exists(tmp_.path() / "shot.png"));
}

}  // namespace
