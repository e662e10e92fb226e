/*
 * Turns the arguments after `sim` and after `sim merge` into an options struct, a help flag or one
 * line of error text. The `sim` parser pulls options from an OptionReader and checks values as
 * they come; what depends on the whole command line, such as required options and clashing output
 * files, waits until the loop is over. The merge parser walks its arguments itself and takes the
 * bare ones as shard files. Both stop at the first error and return the options filled so far, so
 * a caller must look at `help` and `error` before using them.
 */
#include "tools/sim_options.h"

#include "tools/assets_dir.h"
#include "tools/option_reader.h"

namespace {

// Inclusive upper bounds. The error messages below spell out the first three as text, so a changed
// bound needs its message changed too.
constexpr int maxLevel = 999;
constexpr int maxPlays = 1000000;
constexpr int maxJobs = 256;
constexpr int maxShards = 100000;

// An output file option's value: "-" (stdout) only where `dashAllowed`.
std::string OutputFileError(const std::string& option, const std::string& value, bool dashAllowed) {
    if (value.empty()) return option + " needs a file name";
    if (value == "-" && !dashAllowed) return option + ": '-' is not a file (a picture does not go to stdout)";
    return "";
}

}  // namespace

// The same words that --bot accepts below, so the two must change together. Any kind other than
// Random reads as "greedy".
std::string_view SimBotName(SimBotKind kind) { return kind == SimBotKind::Random ? "random" : "greedy"; }

std::string_view SimOfferAnswerName(SimOfferAnswer answer) {
    return answer == SimOfferAnswer::Watch ? "watch" : "decline";
}

SimOptionsResult ParseSimOptions(std::span<const std::string> args) {
    SimOptionsResult r;
    // The defaults cannot show that an option was left out: greedy and seed 0 are also values a
    // user may give. These flags record what was really seen.
    bool haveLevels = false, havePlays = false, haveBot = false, haveSeed = false;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    // Every name listed here needs a branch in the loop below: the chain has no final else, so a
    // name without one would be dropped without an error.
    std::vector<std::string_view> valueOptions{"--levels", "--plays", "--bot",   "--seed",     "--jobs",  "--limit",
                                               "--json",   "--png",   "--shard", "--data-dir", "--assets"};
    for (std::string_view name : AdvertOptions::Names()) valueOptions.push_back(name);
    OptionReader in(args, "sim", valueOptions, {"--continue"});
    while (in.Next()) {
        const std::string& arg = in.name();
        const std::string& value = in.value();
        if (arg == "--continue") {
            r.options.offer = SimOfferAnswer::Watch;
        } else if (arg.starts_with("--ad-")) {
            std::string e;
            if (!r.options.adverts.Read(arg, value, e)) return fail(e);
        } else if (arg == "--json") {
            if (std::string e = OutputFileError(arg, value, true); !e.empty()) return fail(e);
            r.options.json = value;
        } else if (arg == "--png") {
            if (std::string e = OutputFileError(arg, value, false); !e.empty()) return fail(e);
            r.options.png = value;
        } else if (arg == "--shard") {
            const std::string_view v = value;
            // "3/8" gives k = 3 and n = 8. Without a slash both stay empty and share the K/N
            // message, while "9/8" has two good numbers and is refused by the comparison after it.
            const std::size_t slash = v.find('/');
            const auto k = slash == std::string_view::npos ? std::nullopt : WholeNumber(v.substr(0, slash), 1, maxShards);
            const auto n = slash == std::string_view::npos ? std::nullopt : WholeNumber(v.substr(slash + 1), 1, maxShards);
            if (!k || !n) return fail("--shard: '" + value + "' is not K/N, shard K of N (from 1)");
            if (*k > *n) return fail("--shard: '" + value + "': there is no shard " + std::to_string(*k) + " of " +
                                     std::to_string(*n));
            r.options.shard = SimShard{*k, *n};
        } else if (arg == "--levels") {
            const std::string_view v = value;
            // "5-12" gives 5 and 12. For "7" there is no dash, so substr takes the whole text and
            // the last level copies the first, an error included.
            const std::size_t dash = v.find('-');
            const auto first = WholeNumber(v.substr(0, dash), 1, maxLevel);
            const auto last = dash == std::string_view::npos ? first : WholeNumber(v.substr(dash + 1), 1, maxLevel);
            if (!first || !last)
                return fail("--levels: '" + value + "' is not a level number N or a range A-B of level numbers from 1 to 999");
            // Equal ends pass: "5-5" is the single level 5.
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
    // Help comes before the reader's error and the required options, so asking for it needs no
    // other option. A bad value refused inside the loop has already returned by then.
    if (in.help()) {
        r.help = true;
        return r;
    }
    // The loop also ends when the reader itself finds something wrong, so its error must be
    // checked before the options are taken as complete.
    if (!in.error().empty()) return fail(in.error());
    if (!haveLevels) return fail("--levels A-B is required");
    if (!havePlays) return fail("--plays N is required");
    if (!haveBot) return fail("--bot random|greedy is required");
    if (!haveSeed) return fail("--seed S is required");
    // Runs whether or not --assets was given; without it the path is still empty here.
    if (std::string error; !ResolveAssetsDir(r.options.assets, error)) return fail(error);
    // "-" cannot clash here, since --png has already refused it.
    if (r.options.json && r.options.png && *r.options.json == *r.options.png)
        return fail("--json and --png name the same file " + r.options.json->string());
    return r;
}

SimMergeOptionsResult ParseSimMergeOptions(std::span<const std::string> args) {
    SimMergeOptionsResult r;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once, so nothing after it is checked, but a bad argument before it has
        // already been reported.
        if (arg == "--help" || arg == "-h") {
            r.help = true;
            return r;
        }
        if (arg == "--json" || arg == "--png") {
            if (i + 1 >= args.size()) return fail(arg + " needs a value");
            // Moving `i` on keeps the value from being read again as a shard file. A repeated
            // option overwrites the earlier value.
            const std::string& value = args[++i];
            if (std::string e = OutputFileError(arg, value, arg == "--json"); !e.empty()) return fail(e);
            (arg == "--json" ? r.options.json : r.options.png) = value;
        } else if (arg.starts_with("-") && arg != "-") {
            return fail("unknown option '" + arg + "' (see chipfall sim merge --help)");
        } else {
            // Files keep the order they were given in. A lone "-" also lands here, while other
            // arguments with a leading dash are refused above.
            r.options.shards.emplace_back(arg);
        }
    }
    if (r.options.shards.empty()) return fail("give the shards' JSON files to merge");
    if (r.options.json && r.options.png && *r.options.json == *r.options.png)
        return fail("--json and --png name the same file " + r.options.json->string());
    return r;
}
