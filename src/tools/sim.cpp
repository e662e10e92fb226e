#include "tools/sim.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "core/level_fault.h"
#include "core/level_file.h"
#include "host/build_checks.h"
#include "host/object.h"
#include "tools/commands.h"
#include "tools/sim_chart.h"
#include "tools/sim_json.h"
#include "tools/sim_play.h"
#include "tools/sim_pool.h"
#include "tools/sim_progress.h"
#include "tools/sim_report.h"
#include "tools/sim_shard.h"

namespace {

// Marks the scene unseen for a run of plays, as it was after.
struct UnseenWhile {
    bool was = host::Scene::unseen();
    UnseenWhile() { host::Scene::SetUnseen(true); }
    ~UnseenWhile() { host::Scene::SetUnseen(was); }
    UnseenWhile(const UnseenWhile&) = delete;
    UnseenWhile& operator=(const UnseenWhile&) = delete;
};

// Room for the names of objects on the screen, its board and what the play makes of it.
constexpr std::size_t namesOfAPlay = 2048;

constexpr std::string_view simHelp =
    "Plays each level of a range many times headless with a bot and reports how hard it is.\n"
    "\n"
    "  --levels A-B        the levels, from the assets' levels/NNN.json (also a single N)\n"
    "  --plays N           plays per level\n"
    "  --bot random        swaps any possible move, each as likely\n"
    "  --bot greedy        swaps the move with the best match (ties by chance)\n"
    "  --seed S            seed of the run; each play's seed comes from it, the level and the play,\n"
    "                      so the report is the same for any --jobs and any split into shards\n"
    "  --jobs J            plays at a time, each in a worker process of its own (default 1)\n"
    "  --json FILE         also write the report with every figure and every play's result as\n"
    "                      JSON, with the seed and the program's version ('-': on stdout instead\n"
    "                      of the table)\n"
    "  --png FILE          also draw the report as a chart: win rate per level with its 95 %\n"
    "                      interval, and the shares of plays won with 0, 1, 2 and 3 stars\n"
    "  --shard K/N         play only shard K of N of the run: the plays whose index over the run\n"
    "                      (level by level, play by play, from 0) leaves K-1 divided by N; merge\n"
    "                      the shards' --json files with `chipfall sim merge`\n"
    "  --limit S           simulated seconds after which a play is stopped and counts as lost\n"
    "                      (default 600)\n"
    "  --continue          on the out-of-moves offer the bot watches the rewarded video to its end\n"
    "                      and plays on with the five moves (network B then has a video ready)\n"
    "  --ad-a MODE, --ad-b MODE  advert network A or B: ready, empty (the default) or failing\n"
    "  --ad-a-delay S, --ad-b-delay S, --ad-video S, --ad-max-try N  load delays, the video's\n"
    "                      length, won levels before the first interstitial\n"
    "  --data-dir DIR      accepted; the settings of a simulation live in memory only\n"
    "  --assets DIR        the game's data folder\n"
    "\n"
    "  chipfall sim merge FILE... [--json FILE] [--png FILE]\n"
    "                      combines the --json reports of all N shards of one run into the\n"
    "                      report the single run gives (table, JSON, chart); refuses files of\n"
    "                      different runs (levels, plays, bot, seed, limit, version) and a\n"
    "                      missing or doubled shard\n"
    "\n"
    "A play waits for a quiet board before each move and ends on the win or lose page; the bot\n"
    "declines the out-of-moves offer unless --continue is given. Each row of the report gives the plays, the win rate and\n"
    "its 95 % interval (Wilson), the mean and median score, how many plays ended with 0, 1, 2\n"
    "and 3 stars (as the map counts them; a lost play has none), the mean number of swaps made,\n"
    "the mean simulated seconds and the plays stopped by the limit. At a terminal a progress\n"
    "line on stderr counts the plays.\n"
    "\n"
    "Exit status: 0 done, 2 bad arguments, a level that cannot be loaded, an unwritable output\n"
    "or shards that do not merge, 1 a worker failed.\n";

// Whether a report can be written to `file`, before hours of plays are spent on it: "" when it
// can, else the line to print. Leaves no file behind that was not there.
std::string CheckWritable(const std::filesystem::path& file) {
    if (file == "-") return "";
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    {
        std::ofstream probe(file, std::ios::app);
        if (!probe) return "cannot write " + file.string();
    }
    if (!existed) std::filesystem::remove(file, ec);
    return "";
}

bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
    f.flush();
    if (!f) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Writes what was asked for: the table on `out` (unless the JSON goes there), the JSON, the chart.
int Report(std::string_view command, const SimRun& run, const std::optional<std::filesystem::path>& json,
           const std::optional<std::filesystem::path>& png, std::ostream& out, std::ostream& err) {
    const std::vector<SimLevelReport> levels = SimLevelReports(run);
    const bool jsonOnStdout = json && *json == "-";
    if (!jsonOnStdout) PrintSimTable(run, levels, out);
    if (json) {
        const std::string text = SimRunJson(run).dump() + "\n";
        std::string error;
        if (jsonOnStdout) out << text;
        else if (!WriteTextFile(*json, text, error)) {
            err << command << ": " << error << "\n";
            return 2;
        }
    }
    out.flush();
    if (png) {
        std::string error;
        if (!WriteSimChart(run, levels, *png, error)) {
            err << command << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}

int RunSimMerge(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view command = "chipfall sim merge";
    const SimMergeOptionsResult parsed = ParseSimMergeOptions(args);
    if (parsed.help) {
        PrintCommandHelp(*FindCommand("sim"), out);
        out << "\n" << simHelp;
        return 0;
    }
    if (!parsed.error.empty()) {
        err << command << ": " << parsed.error << "\n";
        return 2;
    }
    const SimMergeOptions& options = parsed.options;
    for (const auto& output : {options.json, options.png}) {
        if (!output) continue;
        if (std::string e = CheckWritable(*output); !e.empty()) {
            err << command << ": " << e << "\n";
            return 2;
        }
    }
    std::vector<SimShardFile> shards;
    for (const std::filesystem::path& file : options.shards) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            err << command << ": cannot read " << file.string() << "\n";
            return 2;
        }
        SimShardFile shard{file.string(), {}};
        std::string error;
        if (!ReadSimRunJson(text.str(), shard.run, error)) {
            err << command << ": " << file.string() << ": " << error << "\n";
            return 2;
        }
        shards.push_back(std::move(shard));
    }
    SimRun whole;
    std::string error;
    if (!MergeSimShards(shards, whole, error)) {
        err << command << ": " << error << "\n";
        return 2;
    }
    return Report(command, whole, options.json, options.png, out, err);
}

}  // namespace

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress) {
    constexpr std::string_view command = "chipfall sim";
    std::map<int, std::shared_ptr<LevelProfile>> profiles;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        const std::filesystem::path file = options.assets / "levels" / LevelFileName(level);
        LevelFileResult loaded = LoadLevelFile(file);
        if (!loaded.Ok()) {
            for (const std::string& text : FormatLevelFaults(loaded.faults)) err << command << ": " << text << "\n";
            if (loaded.faults.empty()) err << command << ": cannot load the level " << file.string() << "\n";
            return 2;
        }
        profiles[level] = loaded.profile;
    }
    for (const auto& output : {options.json, options.png}) {
        if (!output) continue;
        if (std::string e = CheckWritable(*output); !e.empty()) {
            err << command << ": " << e << "\n";
            return 2;
        }
    }

    // The game screen is built once, here, and every play is forked from it: a play then costs
    // its own frames only. A screen whose building drew a random number would differ from one
    // seeded for the play; then each play builds its own, as a fresh world would.
    const AdvertSettings adverts = SimAdvertSettings(options);
    // Every list of a kind the plays look for, opened here once before anything is on the
    // screen: each play would open those the screen never looked for itself.
    host::Scene::OpenEveryList();
    // Nothing draws the plays: they leave out what only drawing would read.
    const UnseenWhile unseen;
    const SimScene scene = BuildSimScene(adverts, 0);
    if (!scene.built) {
        ClearSimScene();
        err << command << ": the game screen cannot be built: " << scene.error << "\n";
        return 2;
    }
    const bool shared = !scene.drewChance;
    if (!shared) ClearSimScene();
    // A board and its play add a few hundred names to the screen's; room made here is made once
    // for every play.
    else host::Scene::ReserveNames(namesOfAPlay);

    SimRun run;
    run.info = SimRunInfo::Of(options);
    run.shard = options.shard;
    std::vector<SimPool::Job> jobs;
    // On the shared screen the plays of a level also share its first frame, run once in a
    // process of the level's own that their workers are forked from (unless that frame draws a
    // random number: then each play runs it after its own seeding). A level played once here
    // gains nothing from a process of its own.
    std::vector<std::function<bool()>> levelFrames;
    for (const auto& [level, profile] : profiles) {
        const std::size_t group = shared ? levelFrames.size() : SimPool::noGroup;
        if (shared) levelFrames.push_back([profile] { return PrepareSimLevel(profile); });
        const std::size_t firstJob = jobs.size();
        for (int play = 0; play < options.plays; ++play) {
            if (!options.shard.Has(SimPlayIndex(run.info, level, play))) continue;
            const std::uint64_t seed = SimPlaySeed(options.seed, level, play);
            jobs.push_back(SimPool::Job{
                "level " + std::to_string(level) + ", play " + std::to_string(play + 1),
                [profile, seed, &options, adverts, shared] {
                    if (!shared) return PlaySimLevel(profile, options.bot, seed, options.limit, options.offer, adverts);
                    // The worker exits after the play: its scene goes with it, but a sanitizer
                    // build tears it down for the leak check.
                    return PlayOnSimScene(profile, options.bot, seed, options.limit, options.offer, nullptr,
                                          host::sanitizerBuild);
                },
                group,
                [profile, seed, &options] {
                    return PlayPreparedSimLevel(*profile, options.bot, seed, options.limit, options.offer, nullptr,
                                                host::sanitizerBuild);
                }});
            run.plays.push_back(SimPlay{level, play, {}});
        }
        if (shared && jobs.size() - firstJob < 2) {
            levelFrames.pop_back();
            for (std::size_t j = firstJob; j < jobs.size(); ++j) jobs[j].group = SimPool::noGroup;
        }
    }

    SimProgress line(err, progress, jobs.size());
    // A level's process ends with its scene standing, as a worker does, but a sanitizer build
    // tears it down for the leak check.
    const std::function<void()> leaveLevel = host::sanitizerBuild ? std::function<void()>(ClearSimScene) : nullptr;
    const std::string failure = SimPool::Run(
        jobs, levelFrames, options.jobs,
        [&](std::size_t job, const SimPlayResult& r) {
            run.plays[job].result = r;
            line.Played();
        },
        leaveLevel);
    line.Finish();
    if (shared) ClearSimScene();
    if (!failure.empty()) {
        err << command << ": " << failure << "\n";
        return 1;
    }
    return Report(command, run, options.json, options.png, out, err);
}

int RunSim(std::span<const std::string> args) {
    if (!args.empty() && args.front() == "merge") return RunSimMerge(args.subspan(1), std::cout, std::cerr);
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
    return RunSimulation(parsed.options, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
