/*
 * Turns the JSON text of a level into a LevelProfile, or into a list of what is wrong with it. The
 * text is first held to limits of size and nesting, then parsed while repeated keys are noted, and
 * the resulting value goes to a validator. That validator reads the single fields and the grids
 * into its own profile, then checks them against each other, leaving out a check whose input was
 * already refused. Faults are collected so that one run can report many, and any fault withholds
 * the profile, while warnings do not. Level numbers and file names are converted here too, since a
 * level's number must agree with its file.
 */
#include "core/level_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "host/data_file.h"

namespace {

using nlohmann::json;

// Besides bounding the board, this is the stride of the stored grids: a narrower board leaves the
// end of each stored row unused.
constexpr int maxSize = LevelProfile::maxSize;
// Level numbers have three digits, as the file names do.
constexpr int maxLevelNumber = 999;
// The most moves or seconds a level may give; the game adds extra moves and counts time on
// top of it.
constexpr int maxLimit = 1000000;
using Codes = std::array<int, LevelProfile::cellCount>;

// Index of a cell in a stored grid, rows counted from the top. With maxSize 12, x 2 in row 1 gives
// 2 + 12 = 14, whatever the level's width. Both arguments must stay below maxSize: x 12 would land
// on the first cell of the next row.
std::size_t At(int x, int row) {
    const int index = x + maxSize * row;  // at most cellCount, far inside int
    return static_cast<std::size_t>(index);
}

std::string Str(int v) { return std::to_string(v); }

// Adds the quotes only. Odd bytes in the text are escaped later, when the fault is formatted.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What a JSON value is, for messages.
std::string Describe(const json& value) {
    // Floats are tested first because is_number() is true for them as well, and 3.5 would
    // otherwise be called an integer.
    if (value.is_number_float()) return "the number " + value.dump();
    if (value.is_number()) return "the integer " + value.dump();
    if (value.is_string()) return "the string " + value.dump();
    if (value.is_boolean()) return value.dump();
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    return "an object";
}

// A scalar int field: its name, its range and where it goes.
struct IntField {
    const char* name;
    int min;
    int max;
    // Exactly one of the two pointers is set in each entry; ReadInts looks at `watched` first and
    // writes through `member` when that is null.
    int LevelProfile::*member;
    host::Watched<int> LevelProfile::*watched = nullptr;  // instead of `member`, for the watched ones
};

// A maximum of INT_MAX means no limit beyond what ReadInteger already refuses. A minimum of 0 on
// moveCount and duraction is deliberate slack: whether 0 will do depends on the limitation, which
// CheckLimit looks at. The array size must equal the number of entries, since a spare one would
// have a null name.
constexpr std::array<IntField, 12> intFields{{
    {"levelID", INT_MIN, INT_MAX, &LevelProfile::levelID},
    {"level", 0, maxLevelNumber, nullptr, &LevelProfile::level},
    {"width", 1, maxSize, &LevelProfile::width},
    {"height", 1, maxSize, &LevelProfile::height},
    {"chipCount", 1, 6, &LevelProfile::chipCount},
    {"targetColorCount", 0, INT_MAX, &LevelProfile::targetColorCount},
    {"targetSugarDropsCount", 0, INT_MAX, &LevelProfile::targetSugarDropsCount},
    {"firstStarScore", 1, INT_MAX, nullptr, &LevelProfile::firstStarScore},
    {"secondStarScore", 1, INT_MAX, nullptr, &LevelProfile::secondStarScore},
    {"thirdStarScore", 1, INT_MAX, nullptr, &LevelProfile::thirdStarScore},
    {"moveCount", 0, maxLimit, &LevelProfile::moveCount},
    {"duraction", 0, maxLimit, &LevelProfile::duraction},
}};

// Fields of the file that are not part of the profile: notes for the designers. "title" is
// read separately: a string, or the title in each language of the game.
constexpr std::array<const char*, 2> noteFields{"name", "comment"};

// The languages a level title is given in.
constexpr std::array<const char*, 2> titleLanguages{"en", "ru"};

// Fields with a reader of their own. A name must be listed here as well as read, or
// ReadUnknownFields refuses every file that uses it.
constexpr std::array<const char*, 6> otherFields{"stonePortion", "target", "limitation",
                                                 "countOfEachTargetCount", "cells", "title"};

// The per-cell grids, in the order they are checked, with the codes each accepts.
enum class GridId { slot, generator, teleport, sugarDrop, chip, jelly, block, powerup, wallV, wallH };
// The values of GridId index grids_, so they must run from 0 without gaps and this count must
// match them. A new grid also needs an entry in gridDefs, a case in CodeFault and a line in both
// InitGrids and StoreGrids.
constexpr int gridCount = 10;

struct GridDef {
    GridId id;
    const char* name;
};

constexpr std::array<GridDef, gridCount> gridDefs{{
    {GridId::slot, "slot"},
    {GridId::generator, "generator"},
    {GridId::teleport, "teleport"},
    {GridId::sugarDrop, "sugarDrop"},
    {GridId::chip, "chip"},
    {GridId::jelly, "jelly"},
    {GridId::block, "block"},
    {GridId::powerup, "powerup"},
    {GridId::wallV, "wallV"},
    {GridId::wallH, "wallH"},
}};

// The words of a row of codes: what lies between runs of blanks (space, tab, line and page breaks).
std::vector<std::string_view> Words(std::string_view text) {
    // The range from tab to carriage return covers the five ASCII control blanks, 9 to 13.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::vector<std::string_view> words;
    words.reserve(maxSize);
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && blank(text[at])) ++at;
        // Trailing blanks end here without adding an empty word, so "0  1 " gives two words and a
        // blank string gives none.
        if (at == text.size()) return words;
        const std::size_t start = at;
        while (at < text.size() && !blank(text[at])) ++at;
        // The words are views into `text`, which must outlive them.
        words.push_back(text.substr(start, at - start));
    }
}

// Why a code is refused in a grid, or "" when it is accepted.
std::string CodeFault(GridId id, int code) {
    // Judges the code by itself, without its cell or the board's size. Teleport code 144 passes
    // here, for example, and is refused by CheckTeleports when the board is smaller than 12 x 12.
    switch (id) {
        case GridId::slot:
        case GridId::generator:
        case GridId::sugarDrop:
        case GridId::wallV:
        case GridId::wallH:
            return code == 0 || code == 1 ? "" : "code " + Str(code) + " is not 0 or 1";
        case GridId::teleport:
            return code >= 0 && code <= LevelProfile::cellCount
                       ? ""
                       : "teleport code " + Str(code) + " is outside 0..144 (0 none, 1 + x + 12 * row of the target)";
        case GridId::chip:
            return (code >= -1 && code <= 6) || code == 9
                       ? ""
                       : "chip code " + Str(code) + " is not one of -1 (none), 0 (random), 1..6 (a colour), 9 (stone)";
        case GridId::jelly:
            if (code >= 0 && code <= maxJellyLevel) return "";
            if (code < 0) return "jelly level " + Str(code) + " is negative";
            return "jelly level " + Str(code) + " is above " + Str(maxJellyLevel) + ", the highest jelly level";
        case GridId::block:
            return code >= 0 && code <= 5
                       ? ""
                       : "block code " + Str(code) + " is not one of 0 (none), 1..3 (block level), 4 (weed), 5 (branch)";
        case GridId::powerup:
            return code >= 0 && code <= 3
                       ? ""
                       : "power-up code " + Str(code) +
                             " is not one of 0 (none), 1 (cross bomb), 2 (area bomb), 3 (colour bomb)";
    }
    return "";
}

// One grid as read from the file. It turns unusable only when a fault has been recorded, so checks
// that skip it hide nothing: the level is refused anyway, and no follow-on faults are built on
// half-read codes.
struct Grid {
    bool usable = true;  // right shape and every code readable and in range
    Codes code{};
};

// Holds the state of one validation. The Read methods fill profile_, grids_ and the flags, and the
// Check methods rely on them, so the order in Run matters. A refused value leaves its default in
// the profile, and the flags and badFields_ tell later checks not to trust it.
class LevelValidator {
public:
    // Only a reference to the JSON value is kept, so it must live until Run returns.
    LevelValidator(const json& root, std::string file) : root_(root), file_(std::move(file)) {}

    // Good for one call only, as Finish moves the result out.
    LevelFileResult Run() {
        // Nothing below can look up fields in a value that is not an object, so this fault ends
        // the run at once.
        if (!root_.is_object()) {
            Fault("", 0, 0, "a level file holds one JSON object, found " + Describe(root_));
            return Finish();
        }
        ReadUnknownFields();
        ReadTitle();
        ReadInts();
        ReadStonePortion();
        ReadEnums();
        ReadColorTargets();
        // Must come before ReadCells, which overwrites these defaults with the codes of the file.
        InitGrids();
        ReadCells();
        CheckLevelNumber();
        CheckStars();
        CheckChipCount();
        CheckLimit();
        // These checks walk the board by width and height. With either refused, they would judge
        // the level by a default size the file did not ask for.
        if (sizeOk_) {
            CheckHoles();
            CheckTeleports();
            CheckWalls();
            CheckPowerups();
            CheckTarget();
            CheckFirstColours();
        }
        return Finish();
    }

private:
    void Fault(std::string field, int row, int column, std::string message) {
        result_.faults.push_back({file_, std::move(field), row, column, std::move(message)});
    }

    // A value the game ignores: reported, and the level still loads without it.
    void Warning(std::string field, int row, int column, std::string message) {
        result_.warnings.push_back({file_, std::move(field), row, column, std::move(message)});
    }

    LevelFileResult Finish() {
        // Warnings do not hold the profile back. The grids are stored this late so that teleports
        // and walls cleared by the checks are cleared in the profile too.
        if (result_.faults.empty()) {
            StoreGrids();
            result_.profile = std::make_shared<LevelProfile>(profile_);
        }
        return std::move(result_);
    }

    bool Has(const char* name) const { return root_.contains(name); }

    void ReadUnknownFields() {
        for (const auto& [key, value] : root_.items()) {
            const bool isInt = std::any_of(intFields.begin(), intFields.end(),
                                           [&](const IntField& f) { return key == f.name; });
            const bool isOther = std::any_of(otherFields.begin(), otherFields.end(),
                                             [&](const char* f) { return key == f; });
            const bool isNote = std::any_of(noteFields.begin(), noteFields.end(),
                                            [&](const char* f) { return key == f; });
            // Notes are checked for their type and then dropped; nothing of them reaches the
            // profile.
            if (isNote) {
                if (!value.is_string()) Fault(key, 0, 0, "expected a string, found " + Describe(value));
            } else if (!isInt && !isOther) {
                Fault(key, 0, 0, "unknown field (level fields are named as in the level profile; "
                                 "notes go under \"title\", \"name\" or \"comment\")");
            }
        }
    }

    // "title": one string for every language, or an object with a string per language.
    void ReadTitle() {
        if (!Has("title")) return;
        const json& v = root_.at("title");
        if (v.is_string()) {
            // One string serves both languages. Unlike a text in the object form, it may be empty.
            profile_.titleEn = profile_.titleRu = v.get<std::string>();
            return;
        }
        if (!v.is_object()) {
            Fault("title", 0, 0, "expected a string or {\"en\": ..., \"ru\": ...}, found " + Describe(v));
            return;
        }
        for (const auto& [key, text] : v.items()) {
            const bool known = std::any_of(titleLanguages.begin(), titleLanguages.end(),
                                           [&](const char* l) { return key == l; });
            if (!known) {
                Fault("title." + key, 0, 0, "unknown language; a title is given in \"en\" and \"ru\"");
            } else if (!text.is_string() || text.get<std::string>().empty()) {
                Fault("title." + key, 0, 0, "expected a title text, found " + Describe(text));
            } else {
                (key == "en" ? profile_.titleEn : profile_.titleRu) = text.get<std::string>();
            }
        }
        for (const char* language : titleLanguages) {
            // Looks for the key and not for a good text, so a language with a refused text is not
            // reported a second time as missing.
            if (!v.contains(language)) Fault(std::string("title.") + language, 0, 0, "the title is missing in this language");
        }
    }

    // Reads an integer; none (after a fault) when it is not a whole number within int.
    std::optional<long long> ReadInteger(const std::string& field, const json& value, int row = 0,
                                         int column = 0) {
        // nlohmann stores whole numbers without a minus sign as unsigned, and is_number_integer()
        // is true for those too. They must be handled first, because reading a huge one as a
        // signed long long could turn it negative.
        if (value.is_number_unsigned()) {
            const auto v = value.get<unsigned long long>();
            // 2147483647 passes and 2147483648 is refused, so each caller can cast the result to
            // int.
            if (v > static_cast<unsigned long long>(INT_MAX)) {
                Fault(field, row, column, value.dump() + " is too large");
                return std::nullopt;
            }
            return static_cast<long long>(v);
        }
        if (value.is_number_integer()) {
            const auto v = value.get<long long>();
            if (v < INT_MIN || v > INT_MAX) {
                Fault(field, row, column, value.dump() + " is out of range");
                return std::nullopt;
            }
            return v;
        }
        // A number written with a fraction or exponent is a float to the parser, so 3.0 ends here
        // as well as a string or null.
        Fault(field, row, column, "expected an integer, found " + Describe(value));
        return std::nullopt;
    }

    void ReadInts() {
        for (const IntField& f : intFields) {
            // An absent field keeps the profile's default and does not count as bad, so later
            // checks use that default.
            if (!Has(f.name)) continue;
            const auto v = ReadInteger(f.name, root_.at(f.name));
            bool ok = v.has_value();
            if (ok && (*v < f.min || *v > f.max)) {
                ok = false;
                std::string message = std::string(f.name) + " " + std::to_string(*v);
                // Picks the wording by the kind of limit. Level 1000 is "above 999", width 0 is
                // "outside 1.." and the maximum, level -1 "may not be negative", and
                // firstStarScore 0 "must be at least 1".
                if (*v > f.max && f.max >= maxLevelNumber) {
                    message += " is above " + Str(f.max) + ", the most a level may have";
                } else if (f.max <= maxSize) {
                    message += " is outside " + Str(f.min) + ".." + Str(f.max);
                } else if (f.min == 0) {
                    message += " may not be negative";
                } else {
                    message += " must be at least " + Str(f.min);
                }
                Fault(f.name, 0, 0, message);
            }
            if (ok) {
                if (f.watched) profile_.*f.watched = static_cast<int>(*v);
                else profile_.*f.member = static_cast<int>(*v);
            } else {
                // Covers both a value that is no integer and one out of range; the checks further
                // down ask for the name before using the field.
                badFields_.insert(f.name);
            }
        }
        // A width or height left out is fine here, as the default then applies.
        sizeOk_ = !badFields_.count("width") && !badFields_.count("height");
        chipCountOk_ = !badFields_.count("chipCount");
    }

    void ReadStonePortion() {
        if (!Has("stonePortion")) return;
        const json& v = root_.at("stonePortion");
        if (!v.is_number()) {
            Fault("stonePortion", 0, 0, "expected a number from 0 to 1, found " + Describe(v));
            return;
        }
        const double p = v.get<double>();
        // Written as a negation so that NaN, which fails both comparisons, is refused too. The
        // test is made on the double: 1.00000001 is refused although it would round to 1 as a
        // float.
        if (!(p >= 0.0 && p <= 1.0)) {
            Fault("stonePortion", 0, 0, "stonePortion " + v.dump() + " is outside 0..1");
            return;
        }
        profile_.stonePortion = static_cast<float>(p);
    }

    // Reads an enumeration by name; the names are those of `name` for the values from 0 up.
    template <typename E>
    void ReadEnum(const char* field, E& out, std::string_view (*name)(E),
                  std::optional<E> (*fromName)(std::string_view), bool& ok) {
        // A missing field counts as good, since the default in `out` is a valid choice to check
        // against.
        ok = true;
        if (!Has(field)) return;
        const json& v = root_.at(field);
        std::string list;
        // Collects the names for the messages by counting up until one is empty. This needs enum
        // values that start at 0 without gaps and a name function that returns an empty string
        // past the last value, or the loop would not end at the right place.
        for (int i = 0; !name(static_cast<E>(i)).empty(); ++i) {
            list += (i == 0 ? "" : ", ") + std::string(name(static_cast<E>(i)));
        }
        if (!v.is_string()) {
            ok = false;
            Fault(field, 0, 0, "expected one of " + list + " as a string, found " + Describe(v));
            return;
        }
        const auto e = fromName(v.get<std::string>());
        if (!e) {
            ok = false;
            Fault(field, 0, 0, "unknown " + std::string(field) + " " + v.dump() + "; expected one of " + list);
            return;
        }
        out = *e;
    }

    void ReadEnums() {
        ReadEnum<FieldTarget>("target", profile_.target, &FieldTargetName, &FieldTargetFromName, targetOk_);
        ReadEnum<Limitation>("limitation", profile_.limitation, &LimitationName, &LimitationFromName, limitationOk_);
    }

    void ReadColorTargets() {
        colorTargetsOk_ = true;
        if (!Has("countOfEachTargetCount")) return;
        const json& v = root_.at("countOfEachTargetCount");
        const std::string field = "countOfEachTargetCount";
        // The size must be exactly 6 before the loop below indexes the array.
        if (!v.is_array() || v.size() != 6) {
            colorTargetsOk_ = false;
            const std::string found = v.is_array() ? "an array of " + std::to_string(v.size()) : Describe(v);
            Fault(field, 0, 0, "expected an array of 6 integers (one per level colour), found " + found);
            return;
        }
        for (std::size_t i = 0; i < 6; ++i) {
            // The column of the fault is the 1-based place in the array, which is also the number
            // of the colour. Reading goes on after a bad count, so every bad one is reported.
            const auto n = ReadInteger(field, v[i], 0, static_cast<int>(i) + 1);
            if (!n) {
                colorTargetsOk_ = false;
            } else if (*n < 0) {
                colorTargetsOk_ = false;
                Fault(field, 0, static_cast<int>(i) + 1, "count " + std::to_string(*n) + " may not be negative");
            } else {
                profile_.countOfEachTargetCount[i] = static_cast<int>(*n);
            }
        }
    }

    Grid& G(GridId id) { return grids_[static_cast<std::size_t>(id)]; }
    const Grid& G(GridId id) const { return grids_[static_cast<std::size_t>(id)]; }
    int Code(GridId id, int x, int row) const { return G(id).code[At(x, row)]; }
    // For checks that combine several grids: one unusable grid is enough to skip the check.
    bool Usable(std::initializer_list<GridId> ids) const {
        return std::all_of(ids.begin(), ids.end(), [&](GridId id) { return G(id).usable; });
    }

    // Grids start as the new profile's values, so a grid left out keeps its default.
    void InitGrids() {
        // Goes over the full stored size, so entries beyond a smaller board hold the defaults as
        // well. Grids absent from the file stay usable and go through the same checks as the
        // others.
        for (std::size_t i = 0; i < LevelProfile::cellCount; ++i) {
            G(GridId::slot).code[i] = profile_.slot[i];
            G(GridId::generator).code[i] = profile_.generator[i];
            G(GridId::teleport).code[i] = profile_.teleport[i];
            G(GridId::sugarDrop).code[i] = profile_.sugarDrop[i];
            G(GridId::chip).code[i] = profile_.chip[i];
            G(GridId::jelly).code[i] = profile_.jelly[i];
            G(GridId::block).code[i] = profile_.block[i];
            G(GridId::powerup).code[i] = profile_.powerup[i];
            G(GridId::wallV).code[i] = profile_.wallV[i];
            G(GridId::wallH).code[i] = profile_.wallH[i];
        }
    }

    void StoreGrids() {
        // Runs only when there is no fault, so each code is known to be in range. The yes-or-no
        // grids turn from 0 and 1 into booleans here.
        for (std::size_t i = 0; i < LevelProfile::cellCount; ++i) {
            profile_.slot[i] = G(GridId::slot).code[i] != 0;
            profile_.generator[i] = G(GridId::generator).code[i] != 0;
            profile_.teleport[i] = G(GridId::teleport).code[i];
            profile_.sugarDrop[i] = G(GridId::sugarDrop).code[i] != 0;
            profile_.chip[i] = G(GridId::chip).code[i];
            profile_.jelly[i] = G(GridId::jelly).code[i];
            profile_.block[i] = G(GridId::block).code[i];
            profile_.powerup[i] = G(GridId::powerup).code[i];
            profile_.wallV[i] = G(GridId::wallV).code[i] != 0;
            profile_.wallH[i] = G(GridId::wallH).code[i] != 0;
        }
    }

    void ReadCells() {
        if (!Has("cells")) return;
        const json& cells = root_.at("cells");
        if (!cells.is_object()) {
            Fault("cells", 0, 0, "expected an object of grids, found " + Describe(cells));
            // Without this the defaults would pass for the level's own grids and draw faults about
            // a board nobody wrote.
            for (Grid& g : grids_) g.usable = false;
            return;
        }
        for (const auto& [key, value] : cells.items()) {
            const auto def = std::find_if(gridDefs.begin(), gridDefs.end(),
                                           [&](const GridDef& s) { return key == s.name; });
            if (def == gridDefs.end()) {
                std::string list;
                for (const GridDef& s : gridDefs) list += (list.empty() ? "" : ", ") + std::string(s.name);
                Fault("cells." + key, 0, 0, "unknown grid; the grids are " + list);
                // An unknown name refuses the level but spoils no known grid, so the remaining
                // grids are still read and checked.
                continue;
            }
            ReadGrid(*def, value);
        }
    }

    void ReadGrid(const GridDef& def, const json& rows) {
        Grid& grid = G(def.id);
        const std::string field = std::string("cells.") + def.name;
        if (!rows.is_array()) {
            grid.usable = false;
            Fault(field, 0, 0, "expected an array of row strings, found " + Describe(rows));
            return;
        }
        if (!sizeOk_) {
            // Without a valid width and height the shape cannot be judged.
            grid.usable = false;
            // No new fault is needed: a bad width or height has already been reported by ReadInts.
            return;
        }
        const int height = profile_.height;
        const int width = profile_.width;
        // A wrong number of rows does not end the reading. The rows that are there are still
        // checked, so their bad codes show up in the same run.
        if (static_cast<int>(rows.size()) != height) {
            grid.usable = false;
            Fault(field, 0, 0, "has " + std::to_string(rows.size()) + " rows, expected " + Str(height) +
                                   " (the height)");
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int row = static_cast<int>(r);
            const json& line = rows[r];
            if (!line.is_string()) {
                grid.usable = false;
                Fault(field, row + 1, 0, "expected a string of codes, found " + Describe(line));
                continue;
            }
            // The words point into the string held by the JSON value, which get_ref hands out
            // without a copy.
            const std::vector<std::string_view> tokens = Words(line.get_ref<const std::string&>());
            if (static_cast<int>(tokens.size()) != width) {
                grid.usable = false;
                Fault(field, row + 1, 0, "has " + std::to_string(tokens.size()) + " codes, expected " + Str(width) +
                                             " (the width)");
            }
            for (std::size_t c = 0; c < tokens.size(); ++c) {
                const int column = static_cast<int>(c);
                const std::string_view t = tokens[c];
                int code = 0;
                const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), code);
                // The whole word must be one number: "1x" stops early and "1,2" stops at the
                // comma, so both are refused. from_chars also takes no leading plus sign, and a
                // number too big for int comes back as an error.
                if (error != std::errc() || end != t.data() + t.size()) {
                    grid.usable = false;
                    Fault(field, row + 1, column + 1, Quoted(t) + " is not an integer code");
                    continue;
                }
                const std::string why = CodeFault(def.id, code);
                if (!why.empty()) {
                    grid.usable = false;
                    Fault(field, row + 1, column + 1, why);
                    continue;
                }
                // Surplus rows and columns have been checked but must not be stored: in a row that
                // is too long, code 13 would overwrite the start of the next stored row.
                if (row < height && column < width) grid.code[At(column, row)] = code;
            }
        }
    }

    void CheckLevelNumber() {
        // Empty when the name does not follow the level pattern, for example for a level tried out
        // under another name; the number in the file then stands unopposed.
        const auto number = LevelNumberFromFileName(std::filesystem::path(file_).filename().string());
        if (Has("level") && !badFields_.count("level") && profile_.level == 0) {
            // The map numbers its levels itself; 0 only says the number was never set.
            Warning("level", 0, 0,
                    number ? "level 0 is no level number; the file's number " + Str(*number) + " is used"
                           : "level 0 is no level number; the level's place on the map is used");
            if (number) profile_.level = *number;
            return;
        }
        if (!number) return;
        if (!Has("level")) {
            // A level without a number takes it from its file, so 007.json becomes level 7.
            profile_.level = *number;
        } else if (!badFields_.count("level") && profile_.level != *number) {
            Fault("level", 0, 0, "level " + Str(profile_.level) + " differs from the file's number " + Str(*number));
        }
    }

    // With fewer than three colours nearly every new chip completes a match, so the board
    // cascades for ever and the level never gets a quiet moment to end in.
    void CheckChipCount() {
        // When chipCount was refused, the profile holds a default the file did not give, and a
        // warning about it would mislead.
        if (!chipCountOk_ || profile_.chipCount >= 3) return;
        Warning("chipCount", 0, 0,
                "chipCount " + Str(profile_.chipCount) +
                    " is below 3: with so few colours the board can cascade for ever and the level never ends");
    }

    void CheckStars() {
        // Each pair is compared only when both scores were accepted. Equal scores pass without a
        // warning.
        auto ok = [&](const char* f) { return !badFields_.count(f); };
        // Each star is earned on its own score, so stars out of order still load; they are
        // most likely a typo.
        if (ok("firstStarScore") && ok("secondStarScore") && profile_.secondStarScore < profile_.firstStarScore) {
            Warning("secondStarScore", 0, 0,
                    "secondStarScore " + Str(profile_.secondStarScore) + " is below firstStarScore " +
                        Str(profile_.firstStarScore) + "; each star is still earned on its own score");
        }
        if (ok("secondStarScore") && ok("thirdStarScore") && profile_.thirdStarScore < profile_.secondStarScore) {
            Warning("thirdStarScore", 0, 0,
                    "thirdStarScore " + Str(profile_.thirdStarScore) + " is below secondStarScore " +
                        Str(profile_.secondStarScore) + "; each star is still earned on its own score");
        }
    }

    void CheckLimit() {
        if (!limitationOk_) return;
        // A moveCount of 0 got through the range check because a Time level may have it; only here
        // is it known that the moves are the limit. A count left out is judged by its default.
        if (profile_.limitation == Limitation::Moves && !badFields_.count("moveCount") && profile_.moveCount < 1) {
            Fault("moveCount", 0, 0, "a Moves level needs at least 1 move");
        }
        if (profile_.limitation == Limitation::Time && !badFields_.count("duraction") && profile_.duraction < 1) {
            Fault("duraction", 0, 0, "a Time level needs at least 1 second");
        }
    }

    // Slot 0 is a hole. The cell must lie within the stored grid, so callers test the bounds
    // first.
    bool Exists(int x, int row) const { return Code(GridId::slot, x, row) != 0; }

    template <typename F>
    void ForCells(F f) const {
        // Visits only the cells of the board, row by row from the top, and not the unused rest of
        // the stored grids.
        for (int row = 0; row < profile_.height; ++row) {
            for (int x = 0; x < profile_.width; ++x) f(x, row);
        }
    }

    // Things authored on a hole that the board would silently drop.
    void CheckHoles() {
        if (!G(GridId::slot).usable) return;
        struct Item {
            GridId id;
            const char* field;
            const char* what;
        };
        constexpr std::array<Item, 4> items{{
            {GridId::teleport, "cells.teleport", "a teleport"},
            {GridId::jelly, "cells.jelly", "jelly"},
            {GridId::block, "cells.block", "a blocker"},
            {GridId::powerup, "cells.powerup", "a power-up"},
        }};
        // Each grid is checked by itself, so one unusable grid does not stop the others from being
        // checked. Chips, generators, exits and walls are not in this list; the walls are dealt
        // with in CheckWalls.
        for (const Item& item : items) {
            if (!G(item.id).usable) continue;
            ForCells([&](int x, int row) {
                if (!Exists(x, row) && Code(item.id, x, row) != 0) {
                    Fault(item.field, row + 1, x + 1, std::string(item.what) + " on a hole (slot 0)");
                }
            });
        }
    }

    void CheckTeleports() {
        if (!Usable({GridId::slot, GridId::teleport})) return;
        ForCells([&](int x, int row) {
            const int code = Code(GridId::teleport, x, row);
            if (code <= 0) return;
            // Undoes code = 1 + x + maxSize * row. With maxSize 12, code 26 gives 25, so x is 25 %
            // 12 = 1 and the row is 25 / 12 = 2, shown as row 3, column 2. The stride is maxSize
            // and not the width, so changing a level's width leaves its teleport codes valid.
            const int tx = (code - 1) % maxSize;
            const int trow = (code - 1) / maxSize;
            const std::string target = "row " + Str(trow + 1) + ", column " + Str(tx + 1);
            // The bounds come first, since a target off the board would otherwise be judged by the
            // default slot stored there.
            if (tx >= profile_.width || trow >= profile_.height) {
                Fault("cells.teleport", row + 1, x + 1,
                      "teleport code " + Str(code) + " targets " + target + ", outside the " + Str(profile_.width) +
                          " x " + Str(profile_.height) + " board");
            } else if (!Exists(tx, trow)) {
                Fault("cells.teleport", row + 1, x + 1,
                      "teleport code " + Str(code) + " targets a hole at " + target);
            } else if (tx == x && trow == row) {
                // A teleport into its own cell would only mark the cell as a chip source.
                Warning("cells.teleport", row + 1, x + 1,
                        "teleport code " + Str(code) + " targets its own cell; ignored");
                G(GridId::teleport).code[At(x, row)] = 0;
            }
        });
    }

    // A wall stands only between two cells of the board; anywhere else the board leaves it out.
    void CheckWalls() {
        // With an unusable slot grid the holes are not known, but walls on the edge can still be
        // found.
        const bool slots = G(GridId::slot).usable;
        auto stray = [&](GridId id, const char* field, int x, int row, bool edge, int nx, int nrow,
                         const char* edgeText) {
            if (Code(id, x, row) == 0) return;
            std::string why;
            // The edge is decided before the neighbour is looked up, because there the neighbour
            // does not exist. For x 11 in row 11 of a full board it would have index 12 + 132 =
            // 144, one past the end.
            if (edge) {
                why = edgeText;
            } else if (slots && (!Exists(x, row) || !Exists(nx, nrow))) {
                why = "a wall beside a hole is never built";
            } else {
                return;
            }
            Warning(field, row + 1, x + 1, why + "; ignored");
            // Clearing the code is what makes the wall ignored, as StoreGrids copies the grid
            // afterwards.
            G(id).code[At(x, row)] = 0;
        };
        if (G(GridId::wallV).usable) {
            ForCells([&](int x, int row) {
                // A vertical wall belongs to the cell on its left, so its neighbour is x + 1.
                stray(GridId::wallV, "cells.wallV", x, row, x == profile_.width - 1, x + 1, row,
                      "a wall right of the last column is never built");
            });
        }
        if (G(GridId::wallH).usable) {
            ForCells([&](int x, int row) {
                // A horizontal wall belongs to the cell above it, so its neighbour is the row
                // below.
                stray(GridId::wallH, "cells.wallH", x, row, row == profile_.height - 1, x, row + 1,
                      "a wall below the bottom row is never built");
            });
        }
    }

    // A power-up takes the colour of the chip it replaces; a stone has none.
    void CheckPowerups() {
        if (!Usable({GridId::slot, GridId::powerup, GridId::chip, GridId::block})) return;
        ForCells([&](int x, int row) {
            if (Exists(x, row) && Code(GridId::powerup, x, row) != 0 && Code(GridId::chip, x, row) == 9 &&
                Code(GridId::block, x, row) == 0) {
                Fault("cells.powerup", row + 1, x + 1, "a power-up cannot replace a stone (chip code 9)");
            }
        });
    }

    void CheckTarget() {
        if (!G(GridId::slot).usable) return;
        bool anyCell = false;
        // A slot grid left out of the file is judged by its defaults.
        ForCells([&](int x, int row) { anyCell = anyCell || Exists(x, row); });
        if (!anyCell) {
            Fault("cells.slot", 0, 0, "the board has no cell");
            return;
        }
        // The test for an empty board holds for every target; the rest needs to know which target
        // was meant.
        if (!targetOk_) return;
        auto count = [&](GridId id, auto pred) {
            int n = 0;
            ForCells([&](int x, int row) {
                // Holes do not count. CheckHoles says nothing about an exit or a generator on a
                // hole, so a level whose only exit lies on one is caught here.
                if (Exists(x, row) && pred(Code(id, x, row))) ++n;
            });
            return n;
        };
        switch (profile_.target) {
            case FieldTarget::Score:
                break;
            case FieldTarget::Jelly:
                if (G(GridId::jelly).usable && count(GridId::jelly, [](int c) { return c > 0; }) == 0) {
                    Fault("cells.jelly", 0, 0, "a Jelly level needs jelly on the board");
                }
                break;
            case FieldTarget::Block:
                // Weed (4) and branch (5) share the grid but do not count as blocks for this
                // target.
                if (G(GridId::block).usable && count(GridId::block, [](int c) { return c >= 1 && c <= 3; }) == 0) {
                    Fault("cells.block", 0, 0, "a Block level needs blocks (codes 1..3) on the board");
                }
                break;
            case FieldTarget::SugarDrop:
                // The range check lets 0 through, as levels with another target may leave this
                // count at 0.
                if (!badFields_.count("targetSugarDropsCount") && profile_.targetSugarDropsCount < 1) {
                    Fault("targetSugarDropsCount", 0, 0, "a SugarDrop level needs at least 1 sugar drop");
                }
                if (G(GridId::sugarDrop).usable && count(GridId::sugarDrop, [](int c) { return c != 0; }) == 0) {
                    Fault("cells.sugarDrop", 0, 0, "a SugarDrop level needs an exit (sugarDrop 1) on the board");
                }
                if (G(GridId::generator).usable && count(GridId::generator, [](int c) { return c != 0; }) == 0) {
                    Fault("cells.generator", 0, 0, "a SugarDrop level needs a generator to drop the sugar");
                }
                break;
            case FieldTarget::Color:
                CheckColorTarget();
                break;
        }
    }

    // Colours beyond chipCount are never generated: only authored chips of that colour, and a
    // power-up authored on a chipless cell (which draws its colour freely), can count for them.
    void CheckColorTarget() {
        if (!colorTargetsOk_) return;
        const auto& counts = profile_.countOfEachTargetCount;
        // With six zeros there would be nothing to collect.
        if (std::all_of(counts.begin(), counts.end(), [](int c) { return c == 0; })) {
            Fault("countOfEachTargetCount", 0, 0, "a Color level needs a count above 0");
            return;
        }
        if (!chipCountOk_ || !Usable({GridId::slot, GridId::chip, GridId::block, GridId::powerup})) return;
        std::array<int, 6> sources{};
        int freePowerups = 0;
        ForCells([&](int x, int row) {
            if (!Exists(x, row)) return;
            const int block = Code(GridId::block, x, row);
            const int chip = Code(GridId::chip, x, row);
            // Blocks 1 to 4 take the place of the chip, so a chip authored under one never
            // appears. A branch leaves its chip in the cell.
            const bool keepsChip = block == 0 || block == 5;
            if (keepsChip && chip >= 1 && chip <= 6) ++sources[static_cast<std::size_t>(chip - 1)];
            // A power-up on an authored chip takes over that colour and has been counted through
            // the chip. Only one on a cell without a chip can turn out in any colour.
            if (Code(GridId::powerup, x, row) != 0 && (!keepsChip || chip == -1)) ++freePowerups;
        });
        // Starts at the first colour out of play: index i stands for colour i + 1, and colours 1
        // to chipCount keep being generated. With chipCount 4, colour 5, one authored chip of it
        // and one free power-up, 2 are available, so a count of 3 is refused.
        for (int i = profile_.chipCount; i < 6; ++i) {
            const int wanted = counts[static_cast<std::size_t>(i)];
            const int available = sources[static_cast<std::size_t>(i)] + freePowerups;
            if (wanted > available) {
                Fault("countOfEachTargetCount", 0, i + 1,
                      "asks for " + Str(wanted) + " chips of level colour " + Str(i + 1) + ", which is not in play (chipCount " +
                          Str(profile_.chipCount) + ") and has only " + Str(available) + " on the board");
            }
        }
    }

    // Follows the first colour draw in its order (column by column from the left, each column from
    // the bottom) and refuses a random cell for which no colour can be left free: its fixed
    // neighbours (authored chips, and random cells that had only one colour left) use every colour
    // in play. Neighbours whose colour is left to chance are not counted, so only boards that are
    // certain to get stuck are refused.
    void CheckFirstColours() {
        if (!chipCountOk_ || !Usable({GridId::slot, GridId::chip, GridId::block})) return;
        const int w = profile_.width;
        const int h = profile_.height;
        // Lies outside the chip codes, so it never equals a colour, and it differs from 0, which
        // marks a cell still to be drawn.
        constexpr int unknown = -100;  // drawn at random, colour not certain
        std::array<int, LevelProfile::cellCount> code{};
        // A layout of its own, column by column with y counted from the bottom, unlike At(). The
        // two indexes must not be mixed.
        auto cell = [&](int x, int y) -> int& { return code[static_cast<std::size_t>(x * maxSize + y)]; };
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                // Turns the draw's y into the file's row: on a board 9 high, y 0 is row 8, the
                // last one written.
                const int row = h - 1 - y;
                int c = Code(GridId::chip, x, row);
                const int block = Code(GridId::block, x, row);
                // Holes and blocks 1 to 4 hold no chip, so whatever code is written there must not
                // take a colour from a neighbour.
                if (!Exists(x, row) || (block > 0 && block != 5)) c = -1;
                // A branch cell always holds a chip, so "none" under a branch becomes a random
                // chip that needs a colour too.
                if (block == 5 && c == -1) c = 0;
                cell(x, y) = c;
            }
        }
        // Cells off the board answer 0, like random cells not drawn yet. Colours start at 1, so
        // neither takes one away.
        auto neighbour = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : cell(x, y); };
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                if (cell(x, y) != 0) continue;
                int free = 0;
                int firstFree = 0;
                for (int colour = 1; colour <= profile_.chipCount; ++colour) {
                    const bool taken = neighbour(x, y + 1) == colour || neighbour(x + 1, y) == colour ||
                                       neighbour(x, y - 1) == colour || neighbour(x - 1, y) == colour;
                    if (taken) continue;
                    // Remembers the first free colour, which is the only one when the count ends
                    // at 1.
                    if (free++ == 0) firstFree = colour;
                }
                if (free == 0) {
                    // h - y is the 1-based row, the same as row + 1 in the other checks.
                    Fault("cells.chip", h - y, x + 1,
                          "no colour can be drawn for this random chip: its neighbours use all " +
                              Str(profile_.chipCount) + " colours in play");
                    cell(x, y) = unknown;
                } else {
                    // With 3 colours, a random cell between 1 and 2 can only become 3, and from
                    // then on counts as fixed. If the cell above it also stands between 1 and 2,
                    // all three colours are taken there and the level is refused.
                    cell(x, y) = free == 1 ? firstFree : unknown;
                }
            }
        }
    }

    const json& root_;
    std::string file_;
    LevelProfile profile_;
    LevelFileResult result_;
    std::array<Grid, gridCount> grids_{};
    // Names of the int fields whose value was refused; a field left out is not in here.
    std::set<std::string> badFields_;
    // The flags start as true because a field left out is no error.
    bool sizeOk_ = true;
    bool chipCountOk_ = true;
    bool targetOk_ = true;
    bool limitationOk_ = true;
    bool colorTargetsOk_ = true;
};

// The line and column (1-based) of the character at a parse error's byte count.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t byte) {
    // A byte count of 0 is taken as the start of the text, and one past the end, as when the text
    // breaks off, is held to its end.
    const std::size_t index = std::min(byte > 0 ? byte - 1 : 0, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < index; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(index - lineStart) + 1};
}

// The parser's explanation without its own "[json.exception...] parse error at ...:" prefix.
std::string ParseMessage(const std::string& what) {
    // Errors other than syntax errors have the bracketed tag but no "parse error at", so only the
    // tag is cut: "[json.exception.out_of_range.406] number overflow" becomes "number overflow".
    // The underscore in "parse_error" keeps the tag itself from matching.
    if (what.starts_with("[json.exception") && what.find("parse error") == std::string::npos) {
        const auto bracket = what.find("] ");
        return bracket == std::string::npos ? what : what.substr(bracket + 2);
    }
    const auto at = what.find("parse error");
    if (at == std::string::npos) return what;
    // The first colon and space after "parse error" end the position, which the fault already
    // carries as line and column. If the pattern is not found, the text is returned whole.
    const auto colon = what.find(": ", at);
    if (colon == std::string::npos) return what;
    return what.substr(colon + 2);
}

// The first number of a JSON text too large for a double: its offset and its text.
std::optional<std::pair<std::size_t, std::string>> NumberOutOfRange(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Skips strings, so digits in a title are not taken for a number. A backslash also
            // skips the character after it, or an escaped quote would end the string too soon.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i;
        while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) ++end;
        // strtod needs a terminated string, which a view into the text is not.
        const std::string token(text.substr(i, end - i));
        errno = 0;
        const double value = std::strtod(token.c_str(), nullptr);
        // ERANGE alone is not enough: it may also be set for numbers too close to zero, which do
        // not end up infinite.
        if (errno == ERANGE && std::isinf(value)) return std::make_pair(i, token);
        // Stops on the last character of the number, as the loop itself moves one further.
        i = end - 1;
    }
    return std::nullopt;
}

}  // namespace

std::string LevelFileName(int number) {
    // Pads to three digits, so 7 becomes 007.json. From 1000 on the name gets longer and
    // LevelNumberFromFileName no longer accepts it.
    std::string digits = std::to_string(number);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return digits + ".json";
}

std::optional<int> LevelNumberFromFileName(std::string_view name) {
    // Exactly three characters and ".json", in lower case. "007.json" gives 7, while "7.json" and
    // "1000.json" give nothing.
    if (name.size() != 8 || name.substr(3) != ".json") return std::nullopt;
    int n = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        n = n * 10 + (name[i] - '0');
    }
    // "000.json" has the right form but names no level.
    if (n < 1) return std::nullopt;
    return n;
}

// Works on a value that is already parsed. Repeated keys can no longer be seen in it, which is why
// ParseLevelText looks for them itself. `file` is used in the faults and to find the level's
// number.
LevelFileResult ValidateLevel(const json& root, const std::string& file) {
    return LevelValidator(root, file).Run();
}

namespace {

// For trouble found before there is a value to validate: the fault has no field, so its row is
// printed as a line, and 0 leaves the position out.
LevelFileResult FileFault(const std::string& file, int line, int column, std::string message) {
    LevelFileResult result;
    result.faults.push_back({file, "", line, column, std::move(message)});
    return result;
}

}  // namespace

LevelFileResult ParseLevelText(std::string_view text, const std::string& file) {
    // Both limits are tested on the raw text, before the parser spends time or stack on it.
    if (text.size() > host::maxLevelFileBytes) {
        return FileFault(file, 0, 0, "is larger than " + std::to_string(host::maxLevelFileBytes / 1024) +
                                         " KiB, far more than any level needs");
    }
    if (const std::size_t at = host::JsonTooDeepAt(text); at != std::string_view::npos) {
        // The offset counts from 0 and LineAndColumn expects a count from 1, hence the + 1.
        const auto [line, column] = LineAndColumn(text, at + 1);
        return FileFault(file, line, column,
                         "nested deeper than " + std::to_string(host::maxJsonDepth) + " levels; a level needs 3");
    }
    // nlohmann keeps the last of two equal keys without a word; a level file is refused instead.
    // Each open object remembers the key it stands under; a duplicate's full name is only put
    // together when one is found.
    std::vector<LevelFault> duplicates;
    struct Open {
        std::set<std::string> keys;
        std::string key;  // under which its parent holds it; empty at the top and in arrays
    };
    std::vector<Open> objects;
    std::string lastKey;
    auto nameOf = [&objects](const std::string& key) {
        std::string name;
        // Starts at 1 because the outermost object stands under no key. For a second "chip" inside
        // "cells" the open objects are the outermost one and "cells", which gives "cells.chip".
        for (std::size_t i = 1; i < objects.size(); ++i) {
            if (objects[i].key.empty()) continue;
            name += objects[i].key + ".";
        }
        return name + key;
    };
    auto callback = [&](int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                // lastKey still names the key this object stands under, so it is stored before
                // being cleared.
                objects.push_back({{}, objects.empty() ? std::string() : lastKey});
                lastKey.clear();
                break;
            case json::parse_event_t::object_end:
                if (!objects.empty()) objects.pop_back();
                lastKey.clear();
                break;
            case json::parse_event_t::key:
                if (!objects.empty() && parsed.is_string()) {
                    lastKey = parsed.get<std::string>();
                    // insert() reports false when the key is already in the set of the innermost
                    // object. The same name in two different objects is no duplicate.
                    if (!objects.back().keys.insert(lastKey).second) {
                        duplicates.push_back({file, nameOf(lastKey), 0, 0, "appears twice in the same object"});
                    }
                }
                break;
            case json::parse_event_t::array_start:
            case json::parse_event_t::array_end:
            case json::parse_event_t::value:
                // The key is used up once its value is complete or an array begins. Objects and
                // numbers inside an array therefore have no key, and after an error lastKey is set
                // only if the failing value stood directly under it.
                lastKey.clear();
                break;
        }
        // True keeps every value, so the callback only watches and `root` is complete.
        return true;
    };
    json root;
    try {
        root = json::parse(text.begin(), text.end(), callback);
    } catch (const json::parse_error& e) {
        // This handler must stand before the general one, since parse_error derives from
        // json::exception. Only parse_error carries a byte position.
        const auto [line, column] = LineAndColumn(text, e.byte);
        return FileFault(file, line, column, "not valid JSON: " + ParseMessage(e.what()));
    } catch (const json::exception& e) {
        // A number beyond the range of a double, and the like. The library gives no position:
        // the field is the last key read, and the number is found in the text.
        LevelFileResult result;
        LevelFault fault{file, lastKey.empty() ? std::string() : nameOf(lastKey), 0, 0,
                         "not valid JSON: " + ParseMessage(e.what())};
        // The parser stops at the first number that overflows, and the search looks for the first
        // one as well, so both mean the same number.
        if (const auto number = NumberOutOfRange(text)) {
            const auto [line, column] = LineAndColumn(text, number->first + 1);
            // With a field, row and column would be read as a place in a grid, so the position
            // goes into the message instead. Without one, as for a number in an array, they hold
            // the line and column of the text.
            if (fault.field.empty()) fault.row = line;
            fault.column = fault.field.empty() ? column : 0;
            fault.message = "the number " + number->second.substr(0, 40) + " is beyond the range of a double";
            if (!fault.field.empty()) fault.message += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
        }
        result.faults.push_back(std::move(fault));
        return result;
    }
    LevelFileResult result = ValidateLevel(root, file);
    if (!duplicates.empty()) {
        // The validator saw only the last of the equal keys and may have accepted the level, so
        // its profile is taken back. The duplicates go first, as they may explain the faults after
        // them.
        result.profile.reset();
        result.faults.insert(result.faults.begin(), duplicates.begin(), duplicates.end());
    }
    return result;
}

LevelFileResult LoadLevelFile(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::string text;
    std::string error;
    // A failed read becomes a single fault with the reader's own explanation. ParseLevelText tests
    // the size again because it can also be called with text from elsewhere.
    if (!host::ReadDataFile(path, host::maxLevelFileBytes, text, error)) return FileFault(file, 0, 0, error);
    return ParseLevelText(text, file);
}
