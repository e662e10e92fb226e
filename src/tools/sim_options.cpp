#include "tools/sim_options.h"

#include "tools/assets_dir.h"
#include "tools/option_reader.h"

namespace {

constexpr int maxLevel = 999;
constexpr int maxPlays = 1000000;
constexpr int maxJobs = 256;

}  // namespace

std::string_view SimBotName(SimBotKind kind) { return kind == SimBotKind::Random ? "random" : "greedy"; }

SimOptionsResult ParseSimOptions(std::span<const std::string> args) {
    SimOptionsResult r;
    bool haveLevels = false, havePlays = false, haveBot = false, haveSeed = false;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    OptionReader in(args, "sim",
                    {"--levels", "--plays", "--bot", "--seed", "--jobs", "--limit", "--data-dir", "--assets"},
                    {"--json"});
    while (in.Next()) {
        const std::string& arg = in.name();
        const std::string& value = in.value();
        if (arg == "--json") {
            r.options.json = true;
        } else if (arg == "--levels") {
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
            const auto s = SeedNumber(value);
            if (!s) return fail("--seed: '" + value + "' is not a whole number from 0 to 18446744073709551615");
            r.options.seed = *s;
            haveSeed = true;
        } else if (arg == "--jobs") {
            const auto n = WholeNumber(value, 1, maxJobs);
            if (!n) return fail("--jobs: '" + value + "' is not a whole number from 1 to 256");
            r.options.jobs = *n;
        } else if (arg == "--limit") {
            const auto s = PositiveSeconds(value);
            if (!s) return fail("--limit: '" + value + "' is not a number of seconds above 0");
            r.options.limit = *s;
        } else if (arg == "--data-dir") {
            r.options.dataDir = value;
        } else if (arg == "--assets") {
            r.options.assets = value;
        }
    }
    if (in.help()) {
        r.help = true;
        return r;
    }
    if (!in.error().empty()) return fail(in.error());
    if (!haveLevels) return fail("--levels A-B is required");
    if (!havePlays) return fail("--plays N is required");
    if (!haveBot) return fail("--bot random|greedy is required");
    if (!haveSeed) return fail("--seed S is required");
    if (std::string error; !ResolveAssetsDir(r.options.assets, error)) return fail(error);
    return r;
}
