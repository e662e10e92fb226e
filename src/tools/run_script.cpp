/*
 * Parses run scripts and writes their lines back as text. ParseRunScript cuts the text into lines,
 * Words cuts each line into words, and ParseLine checks the words and fills one RunScriptLine; an
 * empty message means success all along this path. Checks are limited to form and fixed ranges, so
 * a page, a button or a cell that parses may still not exist in the running game.
 * RunScriptLine::Text goes the other way and must be kept in step with ParseLine when a command is
 * added.
 */
#include "tools/run_script.h"

#include "host/input.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace {

// The carriage return counts as a blank, so scripts with Windows line ends parse alike. A `#` is
// tested only where a word begins: `tap 3 4 # go` gives three words, while `page a#b` keeps `a#b`
// whole.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be used up, so `3x` fails, as do an empty word and a number too large for
// long. from_chars reads a minus sign, so `-1` is turned away by `min`; a leading plus is not
// accepted.
std::optional<long> WholeNumber(const std::string& word, long min, long max) {
    long value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> Seconds(const std::string& word) {
    // Plain decimals only: no signs, exponents, infinities or hexadecimal.
    if (word.empty() || word.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The end check catches what the character test lets through: `1.2.3` stops at the second
    // point and is refused. Zero is a valid length of time.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Matching is case-sensitive and covers the four straight sides only; any other word gives no
// side.
std::optional<Side> StraightSide(const std::string& word) {
    if (word == "Top") return Side::Top;
    if (word == "Bottom") return Side::Bottom;
    if (word == "Right") return Side::Right;
    if (word == "Left") return Side::Left;
    return std::nullopt;
}

// The inverse of StraightSide: the spellings must agree, or Text() would print a swap that does
// not parse again.
const char* SideName(Side s) {
    switch (s) {
        case Side::Top: return "Top";
        case Side::Bottom: return "Bottom";
        case Side::Right: return "Right";
        case Side::Left: return "Left";
        default: return "?";
    }
}

constexpr long kMaxCell = 11;  // boards are at most 12 x 12

// Parses one non-empty line; returns the message of its fault, or "" when it is good.
std::string ParseLine(const std::vector<std::string>& w, RunScriptLine& out) {
    using Kind = RunScriptLine::Kind;
    // Relies on the caller to skip empty lines, as w[0] needs at least one word.
    const std::string& verb = w[0];
    const std::size_t args = w.size() - 1;
    // Reads word `i` as a coordinate and returns a message without the command's name, which the
    // caller puts in front: `swap 12 0 Top` gives "swap: X must be a whole number from 0 to 11,
    // not '12'". The range is that of the largest board, not of the one in play.
    auto cell = [&](std::size_t i, int& into, const char* axis) -> std::string {
        auto v = WholeNumber(w[i], 0, kMaxCell);
        if (!v) return std::string(axis) + " must be a whole number from 0 to 11, not '" + w[i] + "'";
        into = static_cast<int>(*v);
        return "";
    };

    if (verb == "dump") {
        if (args != 0) return "dump takes no arguments";
        out.kind = Kind::Dump;
        return "";
    }
    if (verb == "wait") {
        if (args == 0) return "wait needs what to wait for: quiet [S], frames N, seconds S or page NAME";
        const std::string& what = w[1];
        if (what == "quiet") {
            if (args > 2) return "wait quiet takes at most one number of seconds";
            out.kind = Kind::WaitQuiet;
            // One second is used when the script names no time, so a plain `wait quiet` is printed
            // back by Text() as `wait quiet 1`.
            out.seconds = 1;
            if (args == 2) {
                auto s = Seconds(w[2]);
                if (!s) return "wait quiet: '" + w[2] + "' is not a number of seconds";
                out.seconds = *s;
            }
            return "";
        }
        if (what == "frames") {
            if (args != 2) return "wait frames needs one number of frames";
            // The upper bound fits in a long even where that type has 32 bits.
            auto n = WholeNumber(w[2], 0, 1000000000L);
            if (!n) return "wait frames: '" + w[2] + "' is not a whole number of frames";
            out.kind = Kind::WaitFrames;
            out.frames = *n;
            return "";
        }
        if (what == "seconds") {
            if (args != 2) return "wait seconds needs one number of seconds";
            auto s = Seconds(w[2]);
            if (!s) return "wait seconds: '" + w[2] + "' is not a number of seconds";
            out.kind = Kind::WaitSeconds;
            out.seconds = *s;
            return "";
        }
        if (what == "page") {
            if (args != 2) return "wait page needs one page name";
            out.kind = Kind::WaitPage;
            // Any single word is taken. Words are split at blanks, so a name containing a space
            // cannot be written in a script.
            out.name = w[2];
            return "";
        }
        return "unknown wait '" + what + "' (quiet, frames, seconds or page)";
    }
    if (verb == "swap") {
        if (args != 3) return "swap needs a cell and a side: swap X Y Top|Bottom|Right|Left";
        // `out` may be left half filled when a later check fails; ParseRunScript then drops the
        // line.
        out.kind = Kind::Swap;
        if (auto e = cell(1, out.x, "X"); !e.empty()) return "swap: " + e;
        if (auto e = cell(2, out.y, "Y"); !e.empty()) return "swap: " + e;
        auto side = StraightSide(w[3]);
        if (!side) return "swap: the side must be Top, Bottom, Right or Left, not '" + w[3] + "'";
        out.side = *side;
        return "";
    }
    if (verb == "tap") {
        if (args != 2) return "tap needs a cell: tap X Y";
        out.kind = Kind::Tap;
        if (auto e = cell(1, out.x, "X"); !e.empty()) return "tap: " + e;
        if (auto e = cell(2, out.y, "Y"); !e.empty()) return "tap: " + e;
        return "";
    }
    if (verb == "press") {
        if (args != 1) return "press needs one button name";
        out.kind = Kind::Press;
        out.name = w[1];
        return "";
    }
    if (verb == "key") {
        // Looked up only to prove that the name is known. The line keeps the name itself, which
        // Text() needs, and the code found here is dropped.
        host::KeyCode key;
        if (args != 1 || !host::KeyFromName(w[1], key))
            return "key needs the name of a key the game reads: Up, Down, Left, Right, Return, Space, Tab, Escape, R, N, F1";
        out.kind = Kind::Key;
        out.name = w[1];
        return "";
    }
    if (verb == "button") {
        host::PadButton button;
        if (args != 1 || !host::PadButtonFromName(w[1], button))
            return "button needs a controller button: a, b, x, y, back, start, dpup, dpdown, dpleft, dpright";
        out.kind = Kind::Button;
        out.name = w[1];
        return "";
    }
    if (verb == "level") {
        if (args != 1) return "level needs one level number";
        // The same range as `--level-number` on the command line.
        auto n = WholeNumber(w[1], 1, 999);
        if (!n) return "level: '" + w[1] + "' is not a level number from 1 to 999";
        out.kind = Kind::Level;
        out.number = static_cast<int>(*n);
        return "";
    }
    return "unknown command '" + verb + "' (level, swap, tap, press, key, button, wait, dump)";
}

// The shortest plain decimal that reads back as `v`, as a script would write it (no exponent).
std::string Decimal(double v) {
    // Fixed notation can be long: the largest double has 309 digits before the point, and the
    // smallest ones need over 320 characters for their leading zeros.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

// Gives the normal form of the line, not the original: extra blanks and comments are gone.
std::string RunScriptLine::Text() const {
    switch (kind) {
        case Kind::WaitQuiet: return "wait quiet " + Decimal(seconds);
        case Kind::WaitFrames: return "wait frames " + std::to_string(frames);
        case Kind::WaitSeconds: return "wait seconds " + Decimal(seconds);
        case Kind::WaitPage: return "wait page " + name;
        case Kind::Dump: return "dump";
        case Kind::Swap: return "swap " + std::to_string(x) + " " + std::to_string(y) + " " + SideName(side);
        case Kind::Tap: return "tap " + std::to_string(x) + " " + std::to_string(y);
        case Kind::Press: return "press " + name;
        case Kind::Level: return "level " + std::to_string(number);
        case Kind::Key: return "key " + name;
        case Kind::Button: return "button " + name;
    }
    // Reached only by a value outside the enumeration, since each kind has its case.
    return "";
}

RunScript ParseRunScript(std::string_view text) {
    RunScript script;
    int number = 0;
    std::size_t start = 0;
    // `<=` lets an empty text, or the empty piece after a final newline, pass through once as a
    // blank line; the break below then ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const auto words = Words(text.substr(start, end - start));
        if (!words.empty()) {
            RunScriptLine line;
            line.line = number;
            if (std::string e = ParseLine(words, line); !e.empty()) {
                script.error = "line " + std::to_string(number) + ": " + e;
                // Lines already parsed are dropped, so an invalid script never offers a part that
                // could be run.
                script.lines.clear();
                return script;
            }
            script.lines.push_back(std::move(line));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return script;
}
