#pragma once

// `chipfall run` played in process for the tests: the test data folders and one call that runs
// the game with given options and reads back what it printed.

#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/run.h"
#include "temp_dir.h"

namespace game_run {

// The levels and art the tests ship, and the scripts that play them.
inline const std::filesystem::path testData = CHIPFALL_TEST_DATA_DIR;
inline const std::filesystem::path scenarios =
    std::filesystem::path(CHIPFALL_TEST_DATA_DIR).parent_path() / "scenarios";

// What one run printed and returned.
struct Printed {
    int status = -1;
    std::string out;
    std::string err;
    // Every non-empty line of `out`, read as a dump.
    std::vector<nlohmann::json> dumps;
};

// Runs the game in process with `options`.
inline Printed Run(const RunOptions& options) {
    std::ostringstream out, err;
    Printed p;
    p.status = RunGame(options, out, err);
    p.out = out.str();
    p.err = err.str();
    std::istringstream lines(p.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) p.dumps.push_back(nlohmann::json::parse(line));
    return p;
}

// Runs the game with seed 5 on a script of the given lines (written to a folder of its own),
// with the test data or `dataDir`.
inline Printed RunLines(const std::string& lines, const std::optional<std::filesystem::path>& dataDir = {}) {
    TempDir dir;
    const auto file = dir.path() / "play.txt";
    std::ofstream(file) << lines;
    RunOptions options;
    options.seed = 5;
    options.script = file;
    options.dataDir = dataDir;
    return Run(options);
}

}  // namespace game_run
