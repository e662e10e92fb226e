#include "tools/run_options.h"

#include <charconv>
#include <cmath>

#include "tools/assets_dir.h"

namespace {

std::optional<double> PositiveSeconds(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

RunOptionsResult ParseRunOptions(std::span<const std::string> args) {
    RunOptionsResult r;
    r.options.assets = DefaultAssetsDir();
    bool haveSeed = false;
    bool haveScript = false;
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
        const bool takesValue = arg == "--level" || arg == "--level-number" || arg == "--seed" ||
                                arg == "--script" || arg == "--data-dir" || arg == "--assets" ||
                                arg == "--step" || arg == "--limit";
        if (!takesValue) {
            if (arg.starts_with("-")) return fail("unknown option '" + arg + "' (see chipfall help run)");
            return fail("unexpected argument '" + arg + "' (see chipfall help run)");
        }
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--level") {
            if (r.options.levelFile || r.options.levelNumber) return fail("give one of --level and --level-number, once");
            r.options.levelFile = value;
        } else if (arg == "--level-number") {
            if (r.options.levelFile || r.options.levelNumber) return fail("give one of --level and --level-number, once");
            int n = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || ptr != value.data() + value.size() || n < 1 || n > 999)
                return fail("--level-number: '" + value + "' is not a level number from 1 to 999");
            r.options.levelNumber = n;
        } else if (arg == "--seed") {
            std::uint64_t s = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
                return fail("--seed: '" + value + "' is not a whole number from 0 to 18446744073709551615");
            r.options.seed = s;
            haveSeed = true;
        } else if (arg == "--script") {
            r.options.script = value;
            haveScript = true;
        } else if (arg == "--data-dir") {
            r.options.dataDir = value;
        } else if (arg == "--assets") {
            r.options.assets = value;
        } else if (arg == "--step") {
            auto s = PositiveSeconds(value);
            if (!s || *s > 1) return fail("--step: '" + value + "' is not a number of seconds above 0 and up to 1");
            r.options.step = *s;
        } else if (arg == "--limit") {
            auto s = PositiveSeconds(value);
            if (!s) return fail("--limit: '" + value + "' is not a number of seconds above 0");
            r.options.limit = *s;
        }
    }
    if (!haveSeed) return fail("--seed S is required");
    if (!haveScript) return fail("--script FILE is required");
    return r;
}
