#include "tools/sim_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

SimLevelReport SimLevelReport::Of(int level, const std::vector<SimPlayResult>& plays) {
    SimLevelReport r;
    r.level = level;
    r.plays = static_cast<int>(plays.size());
    if (plays.empty()) return r;
    std::vector<int> scores;
    double score = 0, moves = 0, seconds = 0;
    for (const SimPlayResult& p : plays) {
        r.wins += p.won ? 1 : 0;
        r.capped += p.capped ? 1 : 0;
        r.stars[static_cast<std::size_t>(std::clamp(p.stars, 0, 3))] += 1;
        score += p.score;
        moves += p.movesUsed;
        seconds += p.seconds;
        scores.push_back(p.score);
    }
    const double n = static_cast<double>(plays.size());
    r.winRate = r.wins / n;
    r.meanScore = score / n;
    r.meanMoves = moves / n;
    r.meanSeconds = seconds / n;
    std::sort(scores.begin(), scores.end());
    const std::size_t mid = scores.size() / 2;
    r.medianScore = scores.size() % 2 == 1 ? scores[mid] : (scores[mid - 1] + scores[mid]) / 2.0;
    return r;
}

void PrintSimTable(const SimOptions& options, const std::vector<SimLevelReport>& levels, std::ostream& out) {
    out << "chipfall sim: bot " << SimBotName(options.bot) << ", seed " << options.seed << ", " << options.plays
        << (options.plays == 1 ? " play" : " plays") << " per level\n\n";
    char line[200];
    std::snprintf(line, sizeof line, "%5s %6s %6s %10s %10s %15s %7s %8s %6s\n", "level", "plays", "win%",
                  "mean score", "median", "stars 0/1/2/3", "moves", "seconds", "capped");
    out << line;
    for (const SimLevelReport& r : levels) {
        const std::string stars = std::to_string(r.stars[0]) + "/" + std::to_string(r.stars[1]) + "/" +
                                  std::to_string(r.stars[2]) + "/" + std::to_string(r.stars[3]);
        std::snprintf(line, sizeof line, "%5d %6d %5.1f%% %10.1f %10.1f %15s %7.1f %8.1f %6d\n", r.level, r.plays,
                      r.winRate * 100.0, r.meanScore, r.medianScore, stars.c_str(), r.meanMoves, r.meanSeconds,
                      r.capped);
        out << line;
    }
}

nlohmann::json SimReportJson(const SimOptions& options, const std::vector<SimLevelReport>& levels) {
    nlohmann::json j;
    j["bot"] = std::string(SimBotName(options.bot));
    j["seed"] = options.seed;
    j["plays"] = options.plays;
    j["limit"] = options.limit;
    nlohmann::json list = nlohmann::json::array();
    for (const SimLevelReport& r : levels) {
        list.push_back({{"level", r.level},
                        {"plays", r.plays},
                        {"wins", r.wins},
                        {"winRate", r.winRate},
                        {"meanScore", r.meanScore},
                        {"medianScore", r.medianScore},
                        {"stars", r.stars},
                        {"meanMoves", r.meanMoves},
                        {"meanSeconds", r.meanSeconds},
                        {"capped", r.capped}});
    }
    j["levels"] = list;
    return j;
}
