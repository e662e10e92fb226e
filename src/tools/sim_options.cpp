#include "tools/sim_options.h"

#include <charconv>
#include <cmath>

#include "tools/assets_dir.h"

namespace {

// A whole number from `min` to `max` written as plain digits, the whole text.
std::optional<int> WholeNumber(std::string_view text, int min, int max) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < min || v > max) return std::nullopt;
    return v;
}

std::optional<double> PositiveSeconds(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

constexpr int maxLevel = 999;
constexpr int maxPlays = 1000000;
constexpr int maxJobs = 256;

}  // namespace

std::string_view SimBotName(SimBotKind kind) { return kind == SimBotKind::Random ? "random" : "greedy"; }

SimOptionsResult ParseSimOptions(std::span<const std::string> args) {
    SimOptionsResult r;
    r.options.assets = DefaultAssetsDir();
    bool haveLevels = false, havePlays = false, haveBot = false, haveSeed = false;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            r.help = true;
            return r;
        }
        if (arg == "--json") {
            r.options.json = true;
            continue;
        }
        const bool takesValue = arg == "--levels" || arg == "--plays" || arg == "--bot" || arg == "--seed" ||
                                arg == "--jobs" || arg == "--limit" || arg == "--data-dir" || arg == "--assets";
        if (!takesValue) {
            if (arg.starts_with("-")) return fail("unknown option '" + arg + "' (see chipfall help sim)");
            return fail("unexpected argument '" + arg + "' (see chipfall help sim)");
        }
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--levels") {
            const std::string_view v = value;
            const std::size_t dash = v.find('-');
            const auto first = WholeNumber(v.substr(0, dash), 1, maxLevel);
            const auto last = dash == std::string_view::npos ? first : WholeNumber(v.substr(dash + 1), 1, maxLevel);
            if (!first || !last)
                return fail("--levels: '" + value + "' is not a level number N or a range A-B of level numbers from 1 to 999");
            if (*last < *first) return fail("--levels: '" + value + "' ends before it begins");
            r.options.firstLevel = *first;
            r.options.lastLevel = *last;
            haveLevels = true;
        } else if (arg == "--plays") {
            const auto n = WholeNumber(value, 1, maxPlays);
            if (!n) return fail("--plays: '" + value + "' is not a whole number from 1 to 1000000");
            r.options.plays = *n;
            havePlays = true;
        } else if (arg == "--bot") {
            if (value == "random") r.options.bot = SimBotKind::Random;
            else if (value == "greedy") r.options.bot = SimBotKind::Greedy;
            else return fail("--bot: '" + value + "' is not one of random and greedy");
            haveBot = true;
        } else if (arg == "--seed") {
            std::uint64_t s = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
                return fail("--seed: '" + value + "' is not a whole number from 0 to 18446744073709551615");
            r.options.seed = s;
            haveSeed = true;
        } else if (arg == "--jobs") {
            const auto n = WholeNumber(value, 1, maxJobs);
            if (!n) return fail("--jobs: '" + value + "' is not a whole number from 1 to 256");
            r.options.jobs = *n;
        } else if (arg == "--limit") {
            auto s = PositiveSeconds(value);
            if (!s) return fail("--limit: '" + value + "' is not a number of seconds above 0");
            r.options.limit = *s;
        } else if (arg == "--data-dir") {
            r.options.dataDir = value;
        } else if (arg == "--assets") {
            r.options.assets = value;
        }
    }
    if (!haveLevels) return fail("--levels A-B is required");
    if (!havePlays) return fail("--plays N is required");
    if (!haveBot) return fail("--bot random|greedy is required");
    if (!haveSeed) return fail("--seed S is required");
    return r;
}
