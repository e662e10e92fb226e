/*
 * Converts a run to its JSON report and back, so that shards played separately can be merged.
 * SimRunJson writes the settings, the figures worked out per level and the raw result of each
 * play. ReadSimRunJson takes back the settings, the shard and the raw results, and passes over the
 * figures, which can be worked out again from the plays. Member names and kinds must therefore
 * agree between the two functions.
 */
#include "tools/sim_json.h"

#include <stdexcept>

#include "tools/sim_report.h"

namespace {

constexpr std::string_view programName = "chipfall sim";

// A member a report must have, of the kind `T` reads as.
template <typename T>
T Member(const nlohmann::json& object, const char* key) {
    // Checked first because operator[] on a const JSON object does not insert a missing key; using
    // it with one is undefined.
    if (!object.is_object() || !object.contains(key)) throw std::runtime_error(std::string("no member \"") + key + "\"");
    const nlohmann::json& v = object[key];
    // bool and uint64_t are integral types too, so they must be tested before the general integer
    // case. A seed of -1 is refused, an int given as 3.0 is refused, and a double may be written
    // as a plain 600.
    const bool fits = [&] {
        if constexpr (std::is_same_v<T, bool>) return v.is_boolean();
        else if constexpr (std::is_same_v<T, std::string>) return v.is_string();
        else if constexpr (std::is_same_v<T, std::uint64_t>) return v.is_number_unsigned();
        else if constexpr (std::is_integral_v<T>) return v.is_number_integer();
        else return v.is_number();
    }();
    if (!fits) throw std::runtime_error(std::string("member \"") + key + "\" is of the wrong kind");
    return v.get<T>();
}

}  // namespace

nlohmann::ordered_json SimRunJson(const SimRun& run) {
    const SimRunInfo& info = run.info;
    nlohmann::ordered_json j;
    j["program"] = programName;
    j["version"] = info.version;
    j["commit"] = info.commit;
    j["firstLevel"] = info.firstLevel;
    j["lastLevel"] = info.lastLevel;
    j["plays"] = info.plays;
    j["bot"] = std::string(SimBotName(info.bot));
    j["seed"] = info.seed;
    j["limit"] = info.limit;
    j["offer"] = std::string(SimOfferAnswerName(info.offer));
    // Left out for a whole run; the reader then keeps the shard a new SimRun starts with.
    if (!run.shard.Whole()) j["shard"] = {{"index", run.shard.index}, {"count", run.shard.count}};

    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const SimLevelReport& r : SimLevelReports(run)) {
        nlohmann::ordered_json results = nlohmann::ordered_json::array();
        // Goes through the whole run for each level, so results keep the order they have in
        // run.plays, and `play` tells which ones a shard holds.
        for (const SimPlay& p : run.plays) {
            if (p.level != r.level) continue;
            results.push_back({{"play", p.play},
                               {"won", p.result.won},
                               {"capped", p.result.capped},
                               {"score", p.result.score},
                               {"stars", p.result.stars},
                               {"moves", p.result.movesUsed},
                               {"seconds", p.result.seconds}});
        }
        nlohmann::ordered_json shares = nlohmann::ordered_json::array();
        // 4 of 10 plays give 0.4. A level without plays gets zeros; 0 / 0 would be NaN, which the
        // library writes as null.
        for (int n : r.stars) shares.push_back(r.plays > 0 ? static_cast<double>(n) / r.plays : 0.0);
        levels.push_back({{"level", r.level},
                          {"plays", r.plays},
                          {"wins", r.wins},
                          {"winRate", r.winRate},
                          {"winRateLow", r.winLow},
                          {"winRateHigh", r.winHigh},
                          {"meanScore", r.meanScore},
                          {"medianScore", r.medianScore},
                          {"stars", r.stars},
                          {"starShares", shares},
                          {"meanMoves", r.meanMoves},
                          {"meanSeconds", r.meanSeconds},
                          {"capped", r.capped},
                          {"results", results}});
    }
    j["levels"] = levels;
    return j;
}

bool ReadSimRunJson(std::string_view text, SimRun& run, std::string& error) {
    // With exceptions turned off here, a syntax error comes back as a discarded value instead of a
    // throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return false;
    }
    // Any failed check below throws, as the library does on a wrong access, and all of it ends in
    // the one catch that fills `error`.
    try {
        if (!j.is_object() || !j.contains("program") || j["program"] != programName)
            throw std::runtime_error("not a chipfall sim report");
        // Filled on the side and moved to `run` at the very end, so a report that fails halfway
        // leaves the caller's run as it was.
        SimRun r;
        r.info.version = Member<std::string>(j, "version");
        r.info.commit = Member<std::string>(j, "commit");
        r.info.firstLevel = Member<int>(j, "firstLevel");
        r.info.lastLevel = Member<int>(j, "lastLevel");
        r.info.plays = Member<int>(j, "plays");
        const std::string bot = Member<std::string>(j, "bot");
        // These literals must match what SimBotName gives, as that is what the writer stores.
        if (bot == "random") r.info.bot = SimBotKind::Random;
        else if (bot == "greedy") r.info.bot = SimBotKind::Greedy;
        else throw std::runtime_error("unknown bot \"" + bot + "\"");
        r.info.seed = Member<std::uint64_t>(j, "seed");
        r.info.limit = Member<double>(j, "limit");
        const std::string offer = Member<std::string>(j, "offer");
        if (offer == SimOfferAnswerName(SimOfferAnswer::Decline)) r.info.offer = SimOfferAnswer::Decline;
        else if (offer == SimOfferAnswerName(SimOfferAnswer::Watch)) r.info.offer = SimOfferAnswer::Watch;
        else throw std::runtime_error("unknown offer answer \"" + offer + "\"");
        if (j.contains("shard")) {
            r.shard.index = Member<int>(j["shard"], "index");
            // Shards count from 1: with a count of 4, indexes 1 to 4 pass, and 0 and 5 are
            // refused.
            r.shard.count = Member<int>(j["shard"], "count");
            if (r.shard.count < 1 || r.shard.index < 1 || r.shard.index > r.shard.count)
                throw std::runtime_error("the shard is not K of N");
        }
        if (!j.contains("levels") || !j["levels"].is_array()) throw std::runtime_error("no list \"levels\"");
        for (const nlohmann::json& level : j["levels"]) {
            // Read first: Member also makes sure that `level` is an object, and the number names
            // the level in the next error.
            const int number = Member<int>(level, "level");
            if (!level.contains("results") || !level["results"].is_array())
                throw std::runtime_error("level " + std::to_string(number) + " has no list \"results\"");
            for (const nlohmann::json& p : level["results"]) {
                SimPlay play;
                play.level = number;
                play.play = Member<int>(p, "play");
                play.result.won = Member<bool>(p, "won");
                play.result.capped = Member<bool>(p, "capped");
                play.result.score = Member<int>(p, "score");
                play.result.stars = Member<int>(p, "stars");
                play.result.movesUsed = Member<int>(p, "moves");
                play.result.seconds = Member<double>(p, "seconds");
                r.plays.push_back(play);
            }
        }
        run = std::move(r);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}
