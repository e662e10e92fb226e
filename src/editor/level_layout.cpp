/*
 * Turns a level profile into the text of a level file while keeping the order of the file it came
 * from. LevelLayout::Of records the order of the keys and the texts the profile does not hold, and
 * WriteLevelText merges that order with the fields the profile needs. ValueText then renders each
 * field, and CellsText the grids. GridCode serves both to print the cells and to tell whether a
 * grid differs from a fresh profile's.
 */
#include "editor/level_layout.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "core/field_target.h"
#include "core/limitation.h"

namespace {

using nlohmann::json;

// Every top-level field in the order a new level writes it.
constexpr std::array<std::string_view, 20> fieldOrder{
    "title",     "name",          "comment",         "levelID",         "level",
    "width",     "height",        "chipCount",       "target",          "limitation",
    "moveCount", "duraction",     "stonePortion",    "targetSugarDropsCount", "targetColorCount",
    "countOfEachTargetCount", "firstStarScore", "secondStarScore", "thirdStarScore", "cells"};

// An unknown field gets 20, the size of the list, which WriteLevelText uses to drop it; "width"
// gets 5.
std::size_t OrderOf(std::string_view field) {
    return static_cast<std::size_t>(std::find(fieldOrder.begin(), fieldOrder.end(), field) - fieldOrder.begin());
}

// Non-ASCII letters are written as they are. Bytes that are not valid UTF-8 are replaced, where
// the default handler would throw in the middle of a check or a save.
std::string Text(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

// Only cells inside the level's width and height count, as only those are written.
bool GridIsDefault(const LevelProfile& profile, std::string_view grid) {
    static const LevelProfile fresh;
    for (int row = 0; row < profile.height; ++row) {
        for (int x = 0; x < profile.width; ++x) {
            if (GridCode(profile, grid, x, row) != GridCode(fresh, grid, x, row)) return false;
        }
    }
    return true;
}

// Whether a new file of this profile needs the field.
bool Needed(const LevelProfile& p, std::string_view field) {
    static const LevelProfile fresh;
    if (field == "title") return !p.titleEn.empty() || !p.titleRu.empty();
    if (field == "width" || field == "height" || field == "chipCount" || field == "target" ||
        field == "limitation" || field == "firstStarScore" || field == "secondStarScore" ||
        field == "thirdStarScore")
        return true;
    // A field already in the file is written whatever this function says; the test decides only
    // about adding one. A level limited by time thus gains no moveCount but keeps one it came
    // with.
    if (field == "moveCount") return p.limitation == Limitation::Moves;
    if (field == "duraction") return p.limitation == Limitation::Time;
    if (field == "stonePortion") return p.stonePortion != 0.0f;
    if (field == "targetSugarDropsCount") return p.targetSugarDropsCount != fresh.targetSugarDropsCount;
    if (field == "targetColorCount") return p.targetColorCount != fresh.targetColorCount;
    if (field == "countOfEachTargetCount") return p.countOfEachTargetCount != fresh.countOfEachTargetCount;
    if (field == "levelID") return p.levelID != 0;
    if (field == "cells") {
        return std::any_of(std::begin(levelGridNames), std::end(levelGridNames),
                           [&](std::string_view g) { return !GridIsDefault(p, g); });
    }
    // Fields such as "name", "comment" and "level" end here: they are written only when the file
    // already had them.
    return false;
}

std::string FloatText(float v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    // A whole number stays a number with a point, as JSON readers expect a portion to be.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Each row becomes one string of codes parted by spaces, such as "0 1 0" for a board three wide.
std::string GridText(const LevelProfile& p, std::string_view grid) {
    std::string out = "    \"" + std::string(grid) + "\": [";
    for (int row = 0; row < p.height; ++row) {
        out += row == 0 ? "\n      \"" : ",\n      \"";
        for (int x = 0; x < p.width; ++x) {
            if (x > 0) out += ' ';
            out += std::to_string(GridCode(p, grid, x, row));
        }
        out += '"';
    }
    return out + "]";
}

// Grids the file had come first and stay even when they hold only defaults; others follow once a
// cell differs from the default.
std::string CellsText(const LevelProfile& p, const LevelLayout& layout) {
    std::vector<std::string> grids = layout.grids;
    for (std::string_view g : levelGridNames) {
        if (std::find(grids.begin(), grids.end(), g) == grids.end() && !GridIsDefault(p, g)) grids.emplace_back(g);
    }
    std::string out = "{";
    for (std::size_t i = 0; i < grids.size(); ++i) out += (i == 0 ? "\n" : ",\n") + GridText(p, grids[i]);
    return out + "\n  }";
}

std::string ValueText(const LevelProfile& p, const LevelLayout& layout, std::string_view field) {
    if (field == "title") {
        // A single text can stand for both languages only while they are equal; once one title is
        // changed, the field becomes an object so that neither is lost.
        if (layout.titleIsText && p.titleEn == p.titleRu) return Text(p.titleEn);
        return "{\"en\": " + Text(p.titleEn) + ", \"ru\": " + Text(p.titleRu) + "}";
    }
    if (field == "name") return Text(layout.name);
    if (field == "comment") return Text(layout.comment);
    if (field == "levelID") return std::to_string(p.levelID);
    if (field == "level") return std::to_string(p.level);
    if (field == "width") return std::to_string(p.width);
    if (field == "height") return std::to_string(p.height);
    if (field == "chipCount") return std::to_string(p.chipCount);
    if (field == "target") return Text(std::string(FieldTargetName(p.target)));
    if (field == "limitation") return Text(std::string(LimitationName(p.limitation)));
    if (field == "moveCount") return std::to_string(p.moveCount);
    if (field == "duraction") return std::to_string(p.duraction);
    if (field == "stonePortion") return FloatText(p.stonePortion);
    if (field == "targetSugarDropsCount") return std::to_string(p.targetSugarDropsCount);
    if (field == "targetColorCount") return std::to_string(p.targetColorCount);
    if (field == "countOfEachTargetCount") {
        std::string out = "[";
        for (std::size_t i = 0; i < 6; ++i) out += (i ? ", " : "") + std::to_string(p.countOfEachTargetCount[i]);
        return out + "]";
    }
    if (field == "firstStarScore") return std::to_string(p.firstStarScore);
    if (field == "secondStarScore") return std::to_string(p.secondStarScore);
    if (field == "thirdStarScore") return std::to_string(p.thirdStarScore);
    if (field == "cells") return CellsText(p, layout);
    // WriteLevelText does not get here, since it passes only names from fieldOrder and each has a
    // branch above.
    return "null";
}

}  // namespace

LevelLayout LevelLayout::Of(std::string_view text) {
    LevelLayout layout;
    // The ordered form keeps the keys in the file's order.
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!root.is_object()) return layout;
    for (const auto& [key, value] : root.items()) layout.fields.push_back(key);
    if (root.contains("cells") && root.at("cells").is_object()) {
        for (const auto& [key, value] : root.at("cells").items()) layout.grids.push_back(key);
    }
    if (root.contains("title")) layout.titleIsText = root.at("title").is_string();
    if (root.contains("name") && root.at("name").is_string()) layout.name = root.at("name").get<std::string>();
    if (root.contains("comment") && root.at("comment").is_string())
        layout.comment = root.at("comment").get<std::string>();
    return layout;
}

// Flag grids come back as 0 or 1. The position is not checked, so callers must keep it on the
// grid.
int GridCode(const LevelProfile& p, std::string_view grid, int x, int row) {
    const std::size_t i = LevelProfile::Index(x, row);
    if (grid == "slot") return p.slot[i];
    if (grid == "generator") return p.generator[i];
    if (grid == "teleport") return p.teleport[i];
    if (grid == "sugarDrop") return p.sugarDrop[i];
    if (grid == "chip") return p.chip[i];
    if (grid == "jelly") return p.jelly[i];
    if (grid == "block") return p.block[i];
    if (grid == "powerup") return p.powerup[i];
    if (grid == "wallV") return p.wallV[i];
    if (grid == "wallH") return p.wallH[i];
    return 0;
}

std::string WriteLevelText(const LevelProfile& p, const LevelLayout& layout) {
    std::vector<std::string> fields;
    for (const std::string& f : layout.fields) {
        if (OrderOf(f) < fieldOrder.size()) fields.push_back(f);
    }
    // A needed field goes after the last written field that comes before it in the new-level order.
    for (std::string_view f : fieldOrder) {
        if (std::find(fields.begin(), fields.end(), f) != fields.end() || !Needed(p, f)) continue;
        // The scan does not stop at the first later field, because the file's order may differ
        // from fieldOrder. With "width", "title", "cells" in the file, "height" (6) follows
        // "title" (0), the last of lower order, and lands before "cells" (19). With none lower it
        // goes to the front.
        auto at = fields.begin();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (OrderOf(*it) < OrderOf(f)) at = it + 1;
        }
        fields.insert(at, std::string(f));
    }
    std::string out = "{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += (i == 0 ? "\n  \"" : ",\n  \"") + fields[i] + "\": " + ValueText(p, layout, fields[i]);
    }
    return out + "\n}\n";
}
