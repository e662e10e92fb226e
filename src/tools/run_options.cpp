/*
 * Turns the arguments of `run` into a RunOptionsResult in two stages. The loop reads one option at
 * a time and checks its value alone; the checks after it judge the combination, such as required
 * options and ones that exclude each other. The first fault ends the parse with its message in
 * `error`, and the options read so far stay in the result, so callers must look at `error` and
 * `help` before using them.
 */
#include "tools/run_options.h"

#include "tools/assets_dir.h"
#include "tools/option_reader.h"

RunOptionsResult ParseRunOptions(std::span<const std::string> args) {
    RunOptionsResult r;
    bool haveSeed = false;
    bool haveScript = false;
    bool haveStep = false;
    bool haveAdverts = false;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    // The options that take a value. A name added here also needs a branch in the chain below,
    // which has no final else: without one the option would be accepted and have no effect.
    std::vector<std::string_view> valueOptions{"--level",    "--level-number", "--seed", "--script", "--replay",
                                               "--data-dir", "--assets",       "--step", "--limit", "--edit", "--new"};
    for (std::string_view name : AdvertOptions::Names()) valueOptions.push_back(name);
    OptionReader in(args, "run", valueOptions);
    while (in.Next()) {
        const std::string& arg = in.name();
        const std::string& value = in.value();
        if (arg.starts_with("--ad-")) {
            std::string e;
            if (!r.options.adverts.Read(arg, value, e)) return fail(e);
            haveAdverts = true;
        } else if (arg == "--level") {
            // Both fields are tested in both branches, so a repeated option is refused as well as
            // a mix of the two.
            if (r.options.levelFile || r.options.levelNumber) return fail("give one of --level and --level-number, once");
            r.options.levelFile = value;
        } else if (arg == "--level-number") {
            if (r.options.levelFile || r.options.levelNumber) return fail("give one of --level and --level-number, once");
            const auto n = WholeNumber(value, 1, 999);
            if (!n) return fail("--level-number: '" + value + "' is not a level number from 1 to 999");
            r.options.levelNumber = *n;
        } else if (arg == "--seed") {
            const auto s = SeedNumber(value);
            if (!s) return fail("--seed: '" + value + "' is not a whole number from 0 to 18446744073709551615");
            r.options.seed = *s;
            // A flag is needed because 0 is both the default and a valid seed, so the value cannot
            // show whether the option was given.
            haveSeed = true;
        } else if (arg == "--edit") {
            r.options.editFile = value;
        } else if (arg == "--new") {
            r.options.editNew = value;
        } else if (arg == "--replay") {
            r.options.replay = value;
        } else if (arg == "--script") {
            r.options.script = value;
            haveScript = true;
        } else if (arg == "--data-dir") {
            r.options.dataDir = value;
        } else if (arg == "--assets") {
            r.options.assets = value;
        } else if (arg == "--step") {
            const auto s = PositiveSeconds(value);
            if (!s || *s > 1) return fail("--step: '" + value + "' is not a number of seconds above 0 and up to 1");
            r.options.step = *s;
            haveStep = true;
        } else if (arg == "--limit") {
            const auto s = PositiveSeconds(value);
            if (!s) return fail("--limit: '" + value + "' is not a number of seconds above 0");
            r.options.limit = *s;
        }
    }
    // Help wins over the reader's own error and over missing options, so a lone `--help` works
    // without a seed or script. A bad value met in the loop has already returned.
    if (in.help()) {
        r.help = true;
        return r;
    }
    if (!in.error().empty()) return fail(in.error());
    if (r.options.replay) {
        // A replay carries its own level, seed, adverts, frame steps and input.
        if (haveScript || haveSeed || r.options.levelFile || r.options.levelNumber || haveStep || r.options.dataDir ||
            haveAdverts)
            return fail("--replay FILE plays the recorded level, seed and input: give it no --level, --level-number, "
                        "--seed, --script, --step, --data-dir or advert options");
    } else {
        if (!haveSeed) return fail("--seed S is required");
        if (!haveScript) return fail("--script FILE is required");
    }
    // Applies to replays too, which is why it stands after both branches above.
    if ((r.options.editFile || r.options.editNew) && (r.options.levelFile || r.options.levelNumber || r.options.replay))
        return fail("--edit and --new open the editor: give them no --level, --level-number or --replay");
    // Comes last, so faults in the arguments are reported before one with the data folder.
    if (std::string error; !ResolveAssetsDir(r.options.assets, error)) return fail(error);
    return r;
}
