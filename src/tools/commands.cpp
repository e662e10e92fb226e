/*
 * Turns the program's first argument into a call of the matching command, and prints the help
 * texts. A single table holds each command's name, usage, summary, details and function; the
 * lookup, the general usage page and the help for one command all read from it, so a new row shows
 * up in all three. An empty command line, or one starting with an option other than the help and
 * version flags, goes whole to the play command.
 */
#include "tools/commands.h"

#include <array>
#include <iostream>
#include <ostream>

#include "tools/assets_dir.h"
#include "tools/program_version.h"

namespace {

// Printed as it stands, so each line carries its own line break. The exit statuses repeat what
// CheckLevels returns and have to change together with it.
constexpr std::string_view checkLevelsDetails =
    "Validates every level file of DIR (default: the levels folder of the assets) and prints\n"
    "each fault on stderr as one line:\n"
    "  FILE: field FIELD, row R, column C: message\n"
    "leaving out the row and column where they do not apply. Rows and columns are 1-based:\n"
    "rows are counted as the file writes them, top row first, and the column is the position\n"
    "of the code in the row string. A JSON syntax error is given as FILE: line L, column C.\n"
    "Files not named NNN.json and gaps in the numbering are faults too; Markdown pages, PNG\n"
    "pictures and a folder named pictures beside the levels are the designers' notes.\n"
    "Values the game ignores (a wall right of the last column, below the bottom row or beside a\n"
    "hole, a teleport into its own cell, level 0, star scores out of order) are warnings, one\n"
    "line each with \"warning: \" before the message; the game loads such a level without them.\n"
    "  --strict          warnings count against the folder too\n"
    "Exit status: 0 when no file has a fault (warnings allowed), 1 with --strict and warnings,\n"
    "2 on any fault or an unreadable folder.\n";

// Rows appear in the usage page in this order. The empty fourth field means there are no further
// details to print. CheckLevels looks up "check-levels" and uses the result without testing it, so
// that name must stay in the table.
const std::array<Command, 6> commands{{
    {"play", "[--level-number N] [--record FILE] [--data-dir DIR] [--assets DIR]", "the game in a window (also what `chipfall` alone runs)", "",
     &RunPlay},
    {"run", "[--level FILE | --level-number N] --seed S --script FILE | --replay FILE",
     "headless game driven by a script, printing state as JSON lines", "", &RunHeadless},
    {"sim", "--levels A-B --plays N --bot random|greedy --seed S [--jobs J] [--json FILE] [--png FILE] [--shard K/N] | merge FILE...",
     "difficulty estimate: plays levels with a bot and reports win rate, stars, score", "", &RunSim},
    {"check-levels", "[DIR] [--strict] [--assets DIR]", "validates level files and reports every fault",
     checkLevelsDetails, &RunCheckLevels},
    {"shot", "--level-number N --out FILE.png [--frames K] [--size WxH]", "renders one frame of a level to a PNG",
     "", &RunShot},
    {"edit", "[FILE | --level-number N | --new WxH [FILE]] [--size WxH] [--out FILE.png]",
     "the level editor in a window: draw, check, play-test, measure and save a level", "", &RunEdit},
}};

bool IsHelpFlag(std::string_view arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

std::span<const Command> Commands() { return commands; }

// Matches the whole name exactly, with no abbreviations. The pointer leads into the constant
// table, so it stays valid while the program runs and must not be freed; null means no such
// command.
const Command* FindCommand(std::string_view name) {
    for (const Command& c : commands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

void PrintUsage(std::ostream& out) {
    out << "usage: chipfall [COMMAND] [ARGUMENTS]\n\n"
        << "Chipfall, a match-three puzzle game: swap neighbouring chips to line up three or more.\n"
        << "\ncommands:\n";
    for (const Command& c : commands) {
        out << "  " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
    }
    out << "  help [COMMAND]\n      this text, or more about one command\n"
        << "  --version\n      the program's version and the commit it was built from\n"
        << "\nevery command also takes:\n"
        << "  --data-dir DIR   where settings and saves live\n"
        << "  --assets DIR     the game's data folder; without it, the first of:\n";
    // The places come from the data folder search's own list, indented to line up under the
    // description of `--assets`.
    for (const std::string& place : AssetsDirSearchOrder()) out << "                     " << place << "\n";
    out << "\nBad arguments and invalid files give one line on stderr and exit status 2.\n";
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
    // Every command takes the two common options; name them once.
    std::string usage(command.usage);
    // Looks for the exact text, so a usage that already names an option is not given it twice:
    // `check-levels` lists `--assets DIR` and gains only `[--data-dir DIR]`, while `run` lists
    // neither and gains both.
    for (const char* common : {"--data-dir DIR", "--assets DIR"})
        if (usage.find(common) == std::string::npos) usage += std::string(" [") + common + "]";
    out << "usage: chipfall " << command.name << " " << usage << "\n\n" << command.summary << "\n";
    if (!command.details.empty()) out << "\n" << command.details;
}

// Gives the same status as a bad argument, so scripts see the command as failed.
int CommandNotAvailable(std::string_view name) {
    std::cerr << "chipfall: " << name << ": not available yet\n";
    return 2;
}

int RunChipfall(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return RunPlay(args);
    const std::string& first = args.front();
    // Only the first word is examined here; in `chipfall check-levels --help` the flag is passed
    // on and the command answers it itself.
    if (IsHelpFlag(first)) {
        PrintUsage(out);
        return 0;
    }
    if (first == "--version") {
        out << "chipfall " << ProgramVersion::Text() << "\n";
        return 0;
    }
    if (first == "help") {
        if (args.size() == 1) {
            PrintUsage(out);
            return 0;
        }
        // `help` itself is the first argument, so a size of 2 is one command name and anything
        // above is too many.
        if (args.size() > 2) {
            err << "chipfall: help: give at most one command (see chipfall --help)\n";
            return 2;
        }
        const Command* command = FindCommand(args[1]);
        if (command == nullptr) {
            err << "chipfall: help: unknown command '" << args[1] << "' (see chipfall --help)\n";
            return 2;
        }
        PrintCommandHelp(*command, out);
        // A command with no details text gets a pointer to its own `--help` instead.
        if (command->details.empty()) out << "\n(chipfall " << command->name << " --help shows its options)\n";
        return 0;
    }
    // Options without a command belong to the default command.
    if (first.starts_with("-")) return RunPlay(args);
    const Command* command = FindCommand(first);
    if (command == nullptr) {
        err << "chipfall: unknown command '" << first << "' (see chipfall --help)\n";
        return 2;
    }
    // Drops the command's name, so the function sees just its own arguments from index 0. The
    // empty case returned at the top, so there is always one element to drop.
    return command->run(args.subspan(1));
}
