/*
 * Steps through a command's arguments and turns number texts into checked values. Next() moves one
 * index over the arguments, taking one for a flag and two for an option with a value, and stops
 * for good at help or the first error. The number readers are free functions that a command can
 * apply to value(); they return an empty optional unless the entire text fits.
 */
#include "tools/option_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

OptionReader::OptionReader(std::span<const std::string> args, std::string_view command,
                           std::vector<std::string_view> valueOptions, std::vector<std::string_view> flags)
    : args_(args), command_(command), valueOptions_(std::move(valueOptions)), flags_(std::move(flags)) {}

bool OptionReader::Next() {
    if (help_ || !error_.empty() || next_ >= args_.size()) return false;
    const std::string& arg = args_[next_++];
    if (arg == "--help" || arg == "-h") {
        help_ = true;
        return false;
    }
    name_ = arg;
    value_.clear();
    if (std::find(flags_.begin(), flags_.end(), arg) != flags_.end()) return true;
    if (std::find(valueOptions_.begin(), valueOptions_.end(), arg) == valueOptions_.end()) {
        if (arg.starts_with("-")) error_ = "unknown option '" + arg + "' (see chipfall help " + command_ + ")";
        else error_ = "unexpected argument '" + arg + "' (see chipfall help " + command_ + ")";
        return false;
    }
    if (next_ >= args_.size()) {
        error_ = arg + " needs a value";
        return false;
    }
    // Taken as it stands, so a value may itself start with '-', as in "--seed -5"; judging it is
    // left to the caller.
    value_ = args_[next_++];
    return true;
}

std::optional<int> WholeNumber(std::string_view text, int min, int max) {
    // from_chars alone would accept "-5"; the digit check keeps signs out even when `min` is
    // negative.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < min || v > max) return std::nullopt;
    return v;
}

std::optional<double> PositiveSeconds(std::string_view text) {
    // Letting only digits and the point through keeps out "1e3", "inf" and "nan", which from_chars
    // would read.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> SeedNumber(std::string_view text) {
    std::uint64_t s = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, s);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return s;
}
