/*
 * Turns a recorded play into text and back, one line per item. FormatReplayHeader writes eight
 * lines in a fixed order and FormatReplayEntry one line for each entry; ParseReplay reads the same
 * eight by position, then hands each later line that is not blank to ParseEntry. Writer and parser
 * share no table of line shapes, so a change to one has to be made on both sides. Times and
 * positions are written with enough digits to come back as the same value, which an exact repeat
 * of the play needs.
 */
#include "tools/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// First line of the file, compared as a whole by the parser, so a file with another number after
// the name is refused.
constexpr std::string_view magic = "chipfall-replay 1";


std::string Float(float v) {
    char text[48];
    // Nine significant digits are enough for a finite float to read back as the same value: 0.1f
    // becomes 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

std::string Double(double v) {
    char text[48];
    // A double needs 17 digits for the same: 0.1 becomes 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Splits at runs of spaces, tabs and carriage returns, so "step   0.5 " gives "step" and "0.5".
// The words are views into `line` and must not outlive its text; what an entry keeps is copied
// into strings.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Trailing blanks leave j equal to i; without the test they would add an empty word.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// True only when the whole text is one number that fits T. "12x" stores 12 and still returns
// false, so `value` counts only after true.
template <typename T>
bool Number(std::string_view text, T& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for floating point reads the same digits back to the same value.
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end && std::isfinite(value);
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end;
    }
}

bool UpDown(std::string_view word, bool& down) {
    if (word == "down") down = true;
    else if (word == "up") down = false;
    else return false;
    return true;
}

// Reads one line of the play into `e`; "" when good, else what is wrong.
std::string ParseEntry(const std::vector<std::string_view>& w, ReplayEntry& e) {
    using K = host::InputChange::Kind;
    // w[0] exists because ParseReplay skips blank lines before it calls this.
    const std::string_view what = w[0];
    const std::size_t n = w.size();
    auto wrong = [&](const char* shape) { return std::string("expected ") + shape; };
    if (what == "level") {
        e.kind = ReplayEntry::Kind::Level;
        // `||` stops at the first failure, so the count is checked before a further word is read.
        if (n != 3 || !Number(w[1], e.level) || e.level < 1) return wrong("level N HASH");
        e.levelHash = std::string(w[2]);
    } else if (what == "pointer") {
        e.kind = ReplayEntry::Kind::Input;
        e.input.kind = K::PointerPosition;
        if (n != 3 || !Number(w[1], e.input.position.x) || !Number(w[2], e.input.position.y))
            return wrong("pointer X Y");
    } else if (what == "button") {
        e.kind = ReplayEntry::Kind::Input;
        e.input.kind = K::PointerButton;
        if (n != 2 || !UpDown(w[1], e.input.down)) return wrong("button down|up");
    } else if (what == "touch") {
        e.kind = ReplayEntry::Kind::Input;
        if (n == 5 && w[1] == "down") e.input.kind = K::TouchDown;
        else if (n == 5 && w[1] == "move") e.input.kind = K::TouchMove;
        else if (n == 5 && w[1] == "up") e.input.kind = K::TouchUp;
        else return wrong("touch down|move|up FINGER X Y");
        // n is 5 here: the branches above that do not return have checked it.
        if (!Number(w[2], e.input.fingerId) || !Number(w[3], e.input.position.x) || !Number(w[4], e.input.position.y))
            return wrong("touch down|move|up FINGER X Y");
    } else if (what == "key") {
        e.kind = ReplayEntry::Kind::Input;
        e.input.kind = K::Key;
        if (n != 3 || !host::KeyFromName(w[1], e.input.key) || !UpDown(w[2], e.input.down))
            return wrong("key NAME down|up");
    } else if (what == "pad") {
        e.kind = ReplayEntry::Kind::Input;
        e.input.kind = K::PadButton;
        if (n != 3 || !host::PadButtonFromName(w[1], e.input.pad) || !UpDown(w[2], e.input.down))
            return wrong("pad BUTTON down|up");
    } else if (what == "screen") {
        e.kind = ReplayEntry::Kind::Input;
        e.input.kind = K::ScreenSize;
        if (n != 3 || !Number(w[1], e.input.width) || !Number(w[2], e.input.height)) return wrong("screen W H");
    } else if (what == "step") {
        e.kind = ReplayEntry::Kind::Step;
        // A step of 0 is valid, a negative one is not, and more than 60 seconds is refused.
        if (n != 2 || !Number(w[1], e.seconds) || e.seconds < 0 || e.seconds > 60) return wrong("step SECONDS");
    } else if (what == "check") {
        e.kind = ReplayEntry::Kind::Check;
        ReplayCheck& c = e.check;
        if (n != 7 || !Number(w[1], c.frame) || !Number(w[2], c.random) || !Number(w[3], c.score) ||
            !Number(w[4], c.moves) || !Number(w[5], c.events))
            return wrong("check FRAME RANDOM SCORE MOVES EVENTS PAGE");
        // An empty page is written as "-" so that the line keeps its seven words; this turns it
        // back. Page names have to be free of blanks for the same reason.
        c.page = w[6] == "-" ? "" : std::string(w[6]);
    } else if (what == "dump") {
        e.kind = ReplayEntry::Kind::Dump;
        // Only the word count is checked here: the JSON may hold blanks, so ParseReplay cuts it
        // from the unsplit line.
        if (n < 2) return wrong("dump {JSON}");
    } else if (what == "end") {
        e.kind = ReplayEntry::Kind::End;
        if (n != 2 || !Number(w[1], e.frames)) return wrong("end FRAMES");
    } else {
        return "unknown line '" + std::string(what) + "'";
    }
    return "";
}

}  // namespace

std::string FormatReplayHeader(const Replay& r) {
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& [key, value] : r.settings) {
        // Keeps int and float apart in the JSON: an int prints as 1, a float as 1.0, and the
        // parser restores the type from that. Widening to double loses nothing, so get<float>
        // yields the same value.
        if (const int* i = std::get_if<int>(&value)) settings[key] = *i;
        else if (const float* f = std::get_if<float>(&value)) settings[key] = static_cast<double>(*f);
        else settings[key] = std::get<std::string>(value);
    }
    std::string s(magic);
    s += "\nversion " + r.version + "\ncommit " + r.commit + "\nseed " + std::to_string(r.seed) + "\nscreen " +
         std::to_string(r.width) + " " + std::to_string(r.height) + "\nstart-level " +
         (r.startLevel ? std::to_string(*r.startLevel) : std::string("none")) + "\nsettings " + settings.dump() +
         "\nadverts " + (r.playerAdverts ? "players" : "quiet");
    // Options and their values follow as single words, in pairs; the parser refuses the line if
    // their count is odd.
    for (const std::string& a : r.advertArgs) s += " " + a;
    s += "\n";
    return s;
}

std::string FormatReplayEntry(const ReplayEntry& e) {
    using K = host::InputChange::Kind;
    const host::InputChange& c = e.input;
    switch (e.kind) {
        case ReplayEntry::Kind::Level: return "level " + std::to_string(e.level) + " " + e.levelHash + "\n";
        case ReplayEntry::Kind::Step: return "step " + Double(e.seconds) + "\n";
        case ReplayEntry::Kind::End: return "end " + std::to_string(e.frames) + "\n";
        case ReplayEntry::Kind::Dump: return "dump " + e.dump + "\n";
        case ReplayEntry::Kind::Check:
            return "check " + std::to_string(e.check.frame) + " " + std::to_string(e.check.random) + " " +
                   std::to_string(e.check.score) + " " + std::to_string(e.check.moves) + " " +
                   std::to_string(e.check.events) + " " + (e.check.page.empty() ? "-" : e.check.page) + "\n";
        case ReplayEntry::Kind::Input: break;
    }
    const std::string at = Float(c.position.x) + " " + Float(c.position.y);
    switch (c.kind) {
        case K::PointerPosition: return "pointer " + at + "\n";
        case K::PointerButton: return std::string("button ") + (c.down ? "down" : "up") + "\n";
        case K::TouchDown: return "touch down " + std::to_string(c.fingerId) + " " + at + "\n";
        case K::TouchMove: return "touch move " + std::to_string(c.fingerId) + " " + at + "\n";
        case K::TouchUp: return "touch up " + std::to_string(c.fingerId) + " " + at + "\n";
        case K::Key:
            return "key " + std::string(host::KeyName(c.key)) + (c.down ? " down" : " up") + "\n";
        case K::PadButton:
            return "pad " + std::string(host::PadButtonName(c.pad)) + (c.down ? " down" : " up") + "\n";
        case K::ScreenSize: return "screen " + std::to_string(c.width) + " " + std::to_string(c.height) + "\n";
    }
    return "";
}

bool ParseReplay(std::string_view text, Replay& replay, std::string& error) {
    // Filled aside and moved to `replay` only at the end, so a failed parse leaves the caller's
    // object alone.
    Replay r;
    int number = 0;
    std::size_t start = 0;
    bool ended = false;
    // The word at number - 1 is the one that line `number` must start with; the order has to match
    // FormatReplayHeader.
    const char* header[]{"chipfall-replay", "version", "commit", "seed", "screen", "start-level", "settings", "adverts"};
    constexpr int headerLines = 8;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Lands at or past the end after the last line, so a final newline adds no empty line.
        start = end + 1;
        ++number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        const auto w = Words(line);
        if (number <= headerLines) {
            // A blank line is refused inside the header, since a line's position gives its meaning
            // there; further down blank lines are skipped.
            if (w.empty() || w[0] != header[number - 1])
                return fail(number == 1 ? "not a chipfall replay" : std::string("expected the ") + header[number - 1] + " line");
            // What follows the first word and one separator, unsplit because JSON may hold spaces:
            // for "settings {}" it drops 8 + 1 characters and keeps "{}". min() keeps substr from
            // throwing when the line is the bare word.
            const std::string_view rest = line.substr(std::min(line.size(), w[0].size() + 1));
            if (number == 1 && line != magic) return fail("not a replay format this program reads (" + std::string(line) + ")");
            if (number == 2 && w.size() == 2) r.version = std::string(w[1]);
            else if (number == 3 && w.size() == 2) r.commit = std::string(w[1]);
            else if (number == 4 && !(w.size() == 2 && Number(w[1], r.seed))) return fail("expected seed S");
            else if (number == 5 && !(w.size() == 3 && Number(w[1], r.width) && Number(w[2], r.height) && r.width > 0 &&
                                      r.height > 0))
                return fail("expected screen W H");
            else if (number == 6) {
                int level = 0;
                if (w.size() == 2 && w[1] == "none") r.startLevel.reset();
                else if (w.size() == 2 && Number(w[1], level) && level >= 1) r.startLevel = level;
                else return fail("expected start-level N or start-level none");
            } else if (number == 7) {
                // The `false` turns parse exceptions off; a bad text comes back as a discarded
                // value instead, checked next.
                const nlohmann::json j = nlohmann::json::parse(rest, nullptr, false);
                if (j.is_discarded() || !j.is_object()) return fail("the settings are not a JSON object");
                for (const auto& [key, value] : j.items()) {
                    // Tested before is_number(), which is also true for integers and would turn an
                    // int setting into a float.
                    if (value.is_number_integer()) r.settings[key] = value.get<int>();
                    else if (value.is_number()) r.settings[key] = value.get<float>();
                    else if (value.is_string()) r.settings[key] = value.get<std::string>();
                    else return fail("the setting \"" + key + "\" is not a number or a text");
                }
            } else if (number == 8) {
                // The name and the mode plus pairs of option and value make an even count:
                // "adverts players --ad-a empty" has 4 words, and leaving out "empty" makes 3.
                if (w.size() < 2 || (w[1] != "players" && w[1] != "quiet") || w.size() % 2 != 0)
                    return fail("expected adverts players|quiet [--ad-OPTION VALUE]...");
                r.playerAdverts = w[1] == "players";
                for (std::size_t i = 2; i < w.size(); ++i) r.advertArgs.emplace_back(w[i]);
            } else if ((number == 2 || number == 3) && w.size() != 2) {
                return fail(std::string("expected ") + header[number - 1] + " TEXT");
            }
            continue;
        }
        if (w.empty()) continue;
        // Blank lines were passed over above, so they may still follow the end line.
        if (ended) return fail("nothing may follow the end line");
        ReplayEntry e;
        e.line = number;
        if (std::string why = ParseEntry(w, e); !why.empty()) return fail(why);
        if (e.kind == ReplayEntry::Kind::Dump) {
            // The dump's JSON text as it stands, to compare with the replay's dump.
            e.dump = std::string(line.substr(line.find("dump") + 5));
            while (!e.dump.empty() && (e.dump.back() == '\r' || e.dump.back() == ' ')) e.dump.pop_back();
            const nlohmann::json j = nlohmann::json::parse(e.dump, nullptr, false);
            if (j.is_discarded() || !j.is_object()) return fail("the dump is not a JSON object");
        }
        ended = e.kind == ReplayEntry::Kind::End;
        r.entries.push_back(e);
    }
    if (number < headerLines) {
        error = number == 0 ? "the file is empty" : "line " + std::to_string(number + 1) + ": the header ends early";
        return false;
    }
    // A recording without its end line was cut short (the game stopped without closing
    // it): what was written still plays, up to where it stops.
    replay = std::move(r);
    return true;
}
