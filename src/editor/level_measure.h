#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Measures a level with the simulator in the background: the greedy bot plays it in worker
// processes (`chipfall sim`, one share of the plays each), while the caller polls for progress
// and, at the end, the figures of all plays together.
class LevelMeasure {
public:
    struct Result {
        int plays = 0;
        int wins = 0;
        double winRate = 0, winLow = 0, winHigh = 0;  // with its 95% Wilson interval
        std::array<double, 4> starShares{};           // no star, one, two, three
        std::vector<int> scores;                      // every play's score, lowest first
        // Star scores that make one star a win, two a good play and three an excellent one.
        int first = 0, second = 0, third = 0;
    };

    LevelMeasure() = default;
    LevelMeasure(const LevelMeasure&) = delete;
    LevelMeasure& operator=(const LevelMeasure&) = delete;
    ~LevelMeasure();

    // Starts measuring the level of `levelText` with the art and interface of `assets`, the
    // workers running `program` (the chipfall program; empty: this process's own program);
    // `scoreTarget` keeps the first star score (it is the target of a Score level). False with
    // `error` when the workers cannot be started.
    bool Start(const std::string& levelText, const std::filesystem::path& assets, int plays, bool scoreTarget,
               int firstStarScore, std::string& error, const std::filesystem::path& program = {});
    // Reaps finished workers and starts waiting ones; `block` waits for all of them.
    void Poll(bool block = false);
    bool Running() const { return !pending_.empty() || !running_.empty(); }
    // The share of the workers done, 0 to 1.
    double Progress() const;
    // Stops the workers of a measure under way.
    void Cancel();

    std::optional<Result> result;
    std::string error;

private:
    void Finish();
    std::filesystem::path folder_;
    std::filesystem::path program_;
    std::vector<int> pending_;  // shard numbers not started
    std::vector<std::pair<pid_t, int>> running_;
    int shards_ = 0;
    int done_ = 0;
    int plays_ = 0;
    bool scoreTarget_ = false;
    int firstStar_ = 0;
};

// The figures of a set of plays: (won, score, stars) each.
struct MeasuredPlay {
    bool won = false;
    int score = 0;
    int stars = 0;
};
LevelMeasure::Result MeasureResult(const std::vector<MeasuredPlay>& plays, bool scoreTarget, int firstStarScore);
