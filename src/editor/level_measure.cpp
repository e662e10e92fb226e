/*
 * Runs a level through several simulator processes and turns their reports into win rate, star
 * shares and suggested star scores. Start prepares a temporary folder holding the level and links
 * to the other assets, queues the shares and makes the first Poll. Each later Poll reaps ended
 * workers and starts waiting ones, so the caller has to keep calling it; once every share is done
 * it hands over to Finish, which merges the reports. Cancel is the common way out for errors,
 * restarts and destruction, and a non-zero shards_ marks a measure under way.
 */
#include "editor/level_measure.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/data_file.h"

extern char** environ;

namespace {

// Worker processes at a time, and the shares the plays are cut into (more shares than
// workers, so the progress moves in small steps).
constexpr int workers = 4;
constexpr int shareCount = 8;

// Halves go away from zero: 125 gives 12.5, then 13, then 130.
int RoundTo10(double v) { return static_cast<int>(std::lround(v / 10.0)) * 10; }

// Picks the nearest element without interpolating; the input must be in ascending order. With ten
// values, q = 0.9 gives 0.9 * 9 + 0.5 = 8.6, so index 8.
int Quantile(const std::vector<int>& sorted, double q) {
    if (sorted.empty()) return 0;
    const auto i = static_cast<std::size_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[i];
}

}  // namespace

LevelMeasure::Result MeasureResult(const std::vector<MeasuredPlay>& plays, bool scoreTarget, int firstStarScore) {
    LevelMeasure::Result r;
    r.plays = static_cast<int>(plays.size());
    std::vector<int> wonScores;
    for (const MeasuredPlay& p : plays) {
        r.scores.push_back(p.score);
        if (p.won) {
            ++r.wins;
            wonScores.push_back(p.score);
        }
        // The clamp keeps the index inside the four slots whatever a report says.
        r.starShares[static_cast<std::size_t>(std::clamp(p.stars, 0, 3))] += 1;
    }
    std::sort(r.scores.begin(), r.scores.end());
    std::sort(wonScores.begin(), wonScores.end());
    if (r.plays > 0) {
        // The Wilson interval stays useful at the extremes: 0 wins in 10 plays gives centre and
        // half both near 0.139, so the range is 0 to about 0.28 rather than a bare 0.
        const double n = r.plays, p = r.wins / n, z = 1.96, z2 = z * z;
        const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
        const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
        r.winRate = p;
        r.winLow = std::max(0.0, centre - half);
        r.winHigh = std::min(1.0, centre + half);
        for (double& s : r.starShares) s /= n;
    }
    // One star with any win (the lowest winning score), two with the median win, three with
    // what one win in ten reaches. A Score level's first star is its target and stays.
    const std::vector<int>& base = wonScores.empty() ? r.scores : wonScores;
    // The steps of 10 keep the three scores strictly rising even when plays score alike: if every
    // win scored 500, the result is 500, 510, 520.
    r.first = scoreTarget ? firstStarScore : std::max(10, RoundTo10(Quantile(base, 0.0)));
    r.second = std::max(r.first + 10, RoundTo10(Quantile(base, 0.5)));
    r.third = std::max(r.second + 10, RoundTo10(Quantile(base, 0.9)));
    return r;
}

LevelMeasure::~LevelMeasure() { Cancel(); }

bool LevelMeasure::Start(const std::string& levelText, const std::filesystem::path& assets, int plays,
                         bool scoreTarget, int firstStarScore, std::string& why,
                         const std::filesystem::path& program) {
    Cancel();
    std::error_code programError;
    program_ = program;
    if (program_.empty()) {
        // This process's program, when it is chipfall; from another (a test program) the
        // chipfall beside it, never the other program itself.
        program_ = std::filesystem::read_symlink("/proc/self/exe", programError);
        if (!programError && program_.filename() != "chipfall") program_ = program_.parent_path() / "chipfall";
    }
    if (programError || !std::filesystem::is_regular_file(program_, programError)) {
        why = "cannot find the chipfall program to run the simulator";
        return false;
    }
    result.reset();
    error.clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "chipfall-measure-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern is the folder's path
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        why = "cannot make a folder for the measure";
        return false;
    }
    folder_ = pattern;
    // The simulator's data folder: the game's own, with this level as its only level.
    const std::filesystem::path data = folder_ / "data";
    std::error_code ec;
    std::filesystem::create_directories(data / "levels", ec);
    for (const auto& entry : std::filesystem::directory_iterator(assets, ec)) {
        if (entry.path().filename() == "levels") continue;
        // The link target is made absolute because a relative one would be resolved from the
        // link's own folder.
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), data / entry.path().filename(), ec);
    }
    // The temporary stream closes at the end of this statement, so the level is written out before
    // Poll starts a worker that reads it.
    std::ofstream(data / "levels" / "001.json", std::ios::binary) << levelText;
    plays_ = plays;
    scoreTarget_ = scoreTarget;
    firstStar_ = firstStarScore;
    shards_ = shareCount;
    done_ = 0;
    pending_.clear();
    // Queued from last to first, since Poll takes from the back: share 1 starts first.
    for (int k = shards_; k >= 1; --k) pending_.push_back(k);
    Poll();
    if (!error.empty()) {
        why = error;
        return false;
    }
    return true;
}

void LevelMeasure::Poll(bool block) {
    do {
        while (!pending_.empty() && static_cast<int>(running_.size()) < workers) {
            const int k = pending_.back();
            pending_.pop_back();
            const std::string exe = program_.string();
            const std::string json = (folder_ / ("share" + std::to_string(k) + ".json")).string();
            std::vector<std::string> args{exe,       "sim",      "--levels", "1",      "--plays",
                                          std::to_string(plays_), "--bot", "greedy", "--seed", "1",
                                          "--jobs",  "1",        "--shard",  std::to_string(k) + "/" + std::to_string(shards_),
                                          "--json",  json,       "--assets", (folder_ / "data").string()};
            // argv points into the strings of args, so args must stay unchanged until the spawn;
            // the closing null ends the list.
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            const std::string log = (folder_ / ("share" + std::to_string(k) + ".log")).string();
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            pid_t pid = 0;
            const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) {
                error = "cannot start the simulator";
                // Cancel leaves error as it is, so the reason survives for Start or the caller to
                // read.
                Cancel();
                return;
            }
            running_.emplace_back(pid, k);
        }
        for (auto it = running_.begin(); it != running_.end();) {
            int status = 0;
            // Without block, 0 means the worker still runs and is looked at again on the next
            // Poll. A failed wait, a death by signal or a non-zero exit code all count as failure.
            const pid_t got = ::waitpid(it->first, &status, block ? 0 : WNOHANG);
            if (got == 0) {
                ++it;
                continue;
            }
            if (got < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::string text;
                std::string why;
                host::ReadDataFile(folder_ / ("share" + std::to_string(it->second) + ".log"), 4096, text, why);
                error = "the simulator failed" + (text.empty() ? std::string() : ": " + text.substr(0, text.find('\n')));
            }
            ++done_;
            it = running_.erase(it);
        }
        if (!error.empty()) {
            Cancel();
            return;
        }
    } while (block && Running());
    // The shards_ test keeps a Poll on an idle object from finishing a measure that was not
    // started, when both counts are 0.
    if (!Running() && done_ == shards_ && shards_ > 0) Finish();
}

// With no measure under way this is 1 if a result is held, otherwise 0; with 3 of 8 shares done it
// is 0.375.
double LevelMeasure::Progress() const {
    if (shards_ == 0) return result ? 1.0 : 0.0;
    return static_cast<double>(done_) / shards_;
}

void LevelMeasure::Finish() {
    std::vector<MeasuredPlay> plays;
    // Reports are read in share order, not in the order the workers ended. One unreadable report
    // leaves result empty, as figures from part of the plays would mislead.
    for (int k = 1; k <= shards_; ++k) {
        nlohmann::json report;
        std::string why;
        if (!host::LoadJsonFile(folder_ / ("share" + std::to_string(k) + ".json"), 64 * 1024 * 1024, report, why)) {
            error = why;
            break;
        }
        for (const auto& level : report.value("levels", nlohmann::json::array()))
            for (const auto& p : level.value("results", nlohmann::json::array()))
                plays.push_back({p.value("won", false), p.value("score", 0), p.value("stars", 0)});
    }
    if (error.empty()) result = MeasureResult(plays, scoreTarget_, firstStar_);
    shards_ = 0;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

// Each worker is waited for after the signal, so that it leaves no zombie and has ended before its
// folder is deleted. Clearing the folder path makes a repeated call harmless.
void LevelMeasure::Cancel() {
    for (const auto& [pid, k] : running_) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    running_.clear();
    pending_.clear();
    shards_ = 0;
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        folder_.clear();
    }
}
