/*
 * Turns the plays of a run into figures per level and prints them. SimLevelReports groups the
 * plays by level, SimLevelReport::Of reduces each group to counts, means, a median and a win-rate
 * interval from WilsonInterval, and PrintSimTable only formats finished reports. Nothing is kept
 * between calls.
 */
#include "tools/sim_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>

std::array<double, 2> WilsonInterval(int hits, int n) {
    if (n <= 0) return {0.0, 1.0};
    constexpr double z = 1.959963984540054;  // the normal quantile of 97.5 %
    const double trials = n;
    const double p = hits / trials;
    const double z2n = z * z / trials;
    // Centre and spread are both still to be divided by scale. For 5 hits of 10, z2n is about
    // 0.384, centre 0.692, spread 0.365 and scale 1.384, which gives about 0.237 to 0.763.
    const double centre = p + z2n / 2;
    const double spread = z * std::sqrt(p * (1 - p) / trials + z2n / (4 * trials));
    const double scale = 1 + z2n;
    // At 0 or n hits one end is exactly the rate; say so rather than leave a rounding crumb.
    const double low = hits == 0 ? 0.0 : std::max(0.0, (centre - spread) / scale);
    const double high = hits == n ? 1.0 : std::min(1.0, (centre + spread) / scale);
    return {low, high};
}

SimLevelReport SimLevelReport::Of(int level, const std::vector<SimPlayResult>& plays) {
    SimLevelReport r;
    r.level = level;
    r.plays = static_cast<int>(plays.size());
    // With no plays the defaults stand (zero means, interval 0 to 1); the divisions by n and the
    // median's indexing below need at least one play.
    if (plays.empty()) return r;
    std::vector<int> scores;
    double score = 0, moves = 0, seconds = 0;
    for (const SimPlayResult& p : plays) {
        r.wins += p.won ? 1 : 0;
        r.capped += p.capped ? 1 : 0;
        // The clamp keeps the index inside the four counters: a result of 5 stars would count as
        // 3.
        r.stars[static_cast<std::size_t>(std::clamp(p.stars, 0, 3))] += 1;
        score += p.score;
        moves += p.movesUsed;
        seconds += p.seconds;
        scores.push_back(p.score);
    }
    const double n = static_cast<double>(plays.size());
    r.winRate = r.wins / n;
    const auto [low, high] = WilsonInterval(r.wins, r.plays);
    r.winLow = low;
    r.winHigh = high;
    r.meanScore = score / n;
    r.meanMoves = moves / n;
    r.meanSeconds = seconds / n;
    std::sort(scores.begin(), scores.end());
    const std::size_t mid = scores.size() / 2;
    // Scores 10, 20, 30, 40 give mid 2 and a median of (20 + 30) / 2.0 = 25; the 2.0 keeps a half
    // that integer division would drop.
    r.medianScore = scores.size() % 2 == 1 ? scores[mid] : (scores[mid - 1] + scores[mid]) / 2.0;
    return r;
}

std::vector<SimLevelReport> SimLevelReports(const SimRun& run) {
    std::map<int, std::vector<SimPlayResult>> byLevel;
    // Indexing alone creates an empty entry, so a level without plays still gets its row.
    for (int level = run.info.firstLevel; level <= run.info.lastLevel; ++level) byLevel[level];
    for (const SimPlay& p : run.plays) byLevel[p.level].push_back(p.result);
    std::vector<SimLevelReport> reports;
    for (const auto& [level, plays] : byLevel) reports.push_back(SimLevelReport::Of(level, plays));
    return reports;
}

void PrintSimTable(const SimRun& run, const std::vector<SimLevelReport>& levels, std::ostream& out) {
    out << "chipfall sim: bot " << SimBotName(run.info.bot) << ", seed " << run.info.seed << ", " << run.info.plays
        << (run.info.plays == 1 ? " play" : " plays") << " per level";
    if (!run.shard.Whole()) out << ", shard " << run.shard.index << "/" << run.shard.count;
    out << "\n\n";
    char line[240];
    std::snprintf(line, sizeof line, "%5s %6s %6s %15s %10s %10s %15s %7s %8s %6s\n", "level", "plays", "win%",
                  "95% interval", "mean score", "median", "stars 0/1/2/3", "moves", "seconds", "capped");
    out << line;
    for (const SimLevelReport& r : levels) {
        const std::string stars = std::to_string(r.stars[0]) + "/" + std::to_string(r.stars[1]) + "/" +
                                  std::to_string(r.stars[2]) + "/" + std::to_string(r.stars[3]);
        char interval[40];
        std::snprintf(interval, sizeof interval, "%.1f-%.1f%%", r.winLow * 100.0, r.winHigh * 100.0);
        std::snprintf(line, sizeof line, "%5d %6d %5.1f%% %15s %10.1f %10.1f %15s %7.1f %8.1f %6d\n", r.level,
                      r.plays, r.winRate * 100.0, interval, r.meanScore, r.medianScore, stars.c_str(), r.meanMoves,
                      r.meanSeconds, r.capped);
        out << line;
    }
}
