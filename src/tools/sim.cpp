#include "tools/sim.h"

#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/level_fault.h"
#include "core/level_file.h"
#include "tools/commands.h"
#include "tools/sim_play.h"
#include "tools/sim_pool.h"
#include "tools/sim_report.h"

namespace {

constexpr std::string_view simHelp =
    "Plays each level of a range many times headless with a bot and reports how hard it is.\n"
    "\n"
    "  --levels A-B        the levels, from the assets' levels/NNN.json (also a single N)\n"
    "  --plays N           plays per level\n"
    "  --bot random        swaps any possible move, each as likely\n"
    "  --bot greedy        swaps the move with the best match (ties by chance)\n"
    "  --seed S            seed of the run; each play's seed comes from it, the level and the play,\n"
    "                      so the report is the same for any --jobs\n"
    "  --jobs J            plays at a time, each in a worker process of its own (default 1)\n"
    "  --json              the report as one JSON object instead of a table\n"
    "  --limit S           simulated seconds after which a play is stopped and counts as lost\n"
    "                      (default 600)\n"
    "  --data-dir DIR      accepted; the settings of a simulation live in memory only\n"
    "  --assets DIR        the game's data folder\n"
    "\n"
    "A play waits for a quiet board before each move and ends on the win or lose page. Each row\n"
    "of the report gives the plays, the win rate, the mean and median score, how many plays\n"
    "ended with 0, 1, 2 and 3 stars (as the map counts them; a lost play has none), the mean\n"
    "number of swaps made, the mean simulated seconds and the plays stopped by the limit.\n"
    "Progress goes to stderr, one line per level.\n"
    "\n"
    "Exit status: 0 done, 2 bad arguments or a level that cannot be loaded, 1 a worker failed.\n";

}  // namespace

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
    std::map<int, std::shared_ptr<LevelProfile>> profiles;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        const std::filesystem::path file = options.assets / "levels" / LevelFileName(level);
        LevelFileResult loaded = LoadLevelFile(file);
        if (!loaded.Ok()) {
            for (const LevelFault& fault : loaded.faults) err << "chipfall sim: " << FormatLevelFault(fault) << "\n";
            if (loaded.faults.empty()) err << "chipfall sim: cannot load the level " << file.string() << "\n";
            return 2;
        }
        profiles[level] = loaded.profile;
    }

    std::vector<SimPool::Job> jobs;
    for (const auto& [level, profile] : profiles) {
        for (int play = 0; play < options.plays; ++play) {
            const std::uint64_t seed = SimPlaySeed(options.seed, level, play);
            jobs.push_back(SimPool::Job{
                "level " + std::to_string(level) + ", play " + std::to_string(play + 1),
                [profile, seed, &options] { return PlaySimLevel(profile, options.bot, seed, options.limit); }});
        }
    }

    // Results by level, in play order whatever order the workers finish in.
    std::map<int, std::vector<SimPlayResult>> results;
    std::map<int, int> finished;
    for (const auto& [level, profile] : profiles)
        results[level].resize(static_cast<std::size_t>(options.plays));
    const std::size_t plays = static_cast<std::size_t>(options.plays);
    const std::string failure = SimPool::Run(jobs, options.jobs, [&](std::size_t job, const SimPlayResult& r) {
        const int level = options.firstLevel + static_cast<int>(job / plays);
        results[level][job % plays] = r;
        if (++finished[level] == options.plays) {
            const SimLevelReport report = SimLevelReport::Of(level, results[level]);
            err << "chipfall sim: level " << level << " done: " << report.wins << " of " << report.plays
                << " won\n";
            err.flush();
        }
    });
    if (!failure.empty()) {
        err << "chipfall sim: " << failure << "\n";
        return 1;
    }

    std::vector<SimLevelReport> reports;
    for (const auto& [level, list] : results) reports.push_back(SimLevelReport::Of(level, list));
    if (options.json) out << SimReportJson(options, reports).dump() << "\n";
    else PrintSimTable(options, reports, out);
    out.flush();
    return 0;
}

int RunSim(std::span<const std::string> args) {
    const SimOptionsResult parsed = ParseSimOptions(args);
    if (parsed.help) {
        PrintCommandHelp(*FindCommand("sim"), std::cout);
        std::cout << "\n" << simHelp;
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "chipfall sim: " << parsed.error << "\n";
        return 2;
    }
    return RunSimulation(parsed.options, std::cout, std::cerr);
}
