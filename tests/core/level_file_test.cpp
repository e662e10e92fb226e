/*
 * Feeds level texts and files to the loader and checks the profile, the faults and the warnings
 * that come back. A fault refuses the level and leaves the profile null; a warning lets it load.
 * ParseLevelText takes a text and a file name, which supplies the level number and is repeated in
 * the faults, while LoadLevelFile reads from disk and is tried in a temporary folder. Broken and
 * stray values stand in two tables, each run by a parameterised test; their texts come from one
 * small valid level changed by With, or are written out in full.
 */
#include "core/level_file.h"

#include <filesystem>
#include <functional>
#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A small valid level: 4 x 3, four colours, ten moves.
const json base = json::parse(R"({"width": 4, "height": 3, "chipCount": 4, "moveCount": 10})");

// The base level with `patch` merged into it (a null member removes one).
std::string With(const char* patch) {
    // Works on a copy, since base is shared by the tables and the tests.
    json level = base;
    // Objects merge member by member, but an array replaces the old one whole, so a grid in a
    // patch has to give all its rows. A patch cannot carry the same member twice, so the duplicate
    // cases need their text written out.
    level.merge_patch(json::parse(patch));
    return level.dump();
}

// Puts each fault on a new indented line, so the result can be streamed straight after a failure
// message; without faults it is empty.
std::string Describe(const std::vector<LevelFault>& faults) {
    std::string out;
    for (const LevelFault& f : faults) out += "\n  " + FormatLevelFault(f);
    return out;
}

TEST(LevelFileTest, TheDesignExampleLoadsAsAuthored) {
    const std::string text = R"({"width": 5, "height": 4, "chipCount": 5, "target": "Score", "limitation": "Moves",
     "moveCount": 20, "firstStarScore": 60, "secondStarScore": 120, "thirdStarScore": 200,
     "cells": {
       "chip":  ["1 1 2 1 3", "0 0 0 0 0", "0 0 9 0 0", "0 0 0 0 0"],
       "block": ["0 0 0 0 0", "0 0 0 0 0", "0 2 0 4 0", "0 0 0 0 0"],
       "wallV": ["0 0 0 0 0", "0 1 0 0 0", "0 0 0 0 0", "0 0 0 0 0"]}})";
    const LevelFileResult result = ParseLevelText(text, "levels/012.json");
    ASSERT_TRUE(result.Ok()) << Describe(result.faults);
    const LevelProfile& p = *result.profile;
    EXPECT_EQ(p.level, 12);  // from the file name
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 4);
    EXPECT_EQ(p.chipCount, 5);
    EXPECT_EQ(p.moveCount, 20);
    EXPECT_EQ(p.firstStarScore, 60);
    EXPECT_EQ(p.thirdStarScore, 200);
    // Rows as written: the first string is profile row 0, the top of the board.
    EXPECT_EQ(p.GetChip(0, 0), 1);
    // The getters take the column, then the row, both from 0: (2, 0) is the third code of the
    // first string, "1 1 2 1 3", and so 2.
    EXPECT_EQ(p.GetChip(2, 0), 2);
    EXPECT_EQ(p.GetChip(4, 0), 3);
    EXPECT_EQ(p.GetChip(2, 2), 9);
    EXPECT_EQ(p.GetBlock(1, 2), 2);
    EXPECT_EQ(p.GetBlock(3, 2), 4);
    EXPECT_TRUE(p.GetWallV(1, 1));
    EXPECT_FALSE(p.GetWallV(1, 0));
    // Grids left out keep the new-profile defaults.
    EXPECT_TRUE(p.GetGenerator(3, 0));
    // The default generators are in the top row, not in the row below it.
    EXPECT_FALSE(p.GetGenerator(3, 1));
    EXPECT_TRUE(p.GetSlot(4, 3));
    // The default exits lie in row 11, outside this board of 4 rows. That does no harm on a Score
    // level, but a SugarDrop level that leaves the grid out is refused for want of an exit.
    EXPECT_TRUE(p.GetSugarDrop(0, 11));
    EXPECT_EQ(p.duraction, 100);
}

TEST(LevelFileTest, EveryFieldIsRead) {
    const std::string text = R"({"levelID": 77, "level": 3, "width": 3, "height": 2, "chipCount": 3,
      "targetColorCount": 12, "targetSugarDropsCount": 2, "firstStarScore": 10, "secondStarScore": 20,
      "thirdStarScore": 30, "stonePortion": 0.25, "target": "SugarDrop", "limitation": "Time", "moveCount": 0,
      "duraction": 45, "countOfEachTargetCount": [1, 2, 3, 4, 5, 6],
      "title": "All of it", "name": "everything", "comment": "notes are kept out of the profile",
      "cells": {
        "slot":      ["1 1 1", "1 0 1"],
        "generator": ["1 0 1", "0 0 0"],
        "teleport":  ["0 0 13", "0 0 0"],
        "sugarDrop": ["0 0 0", "1 0 1"],
        "chip":      ["-1 0 1", "6 0 9"],
        "jelly":     ["3 0 0", "0 0 0"],
        "block":     ["5 0 0", "0 0 0"],
        "powerup":   ["0 1 0", "0 0 0"],
        "wallV":     ["1 0 0", "0 0 0"],
        "wallH":     ["0 0 1", "0 0 0"]}})";
    // The name's number agrees with the level in the text; a different one would be a fault, as
    // LevelOtherThanFileName shows.
    const LevelFileResult result = ParseLevelText(text, "003.json");
    ASSERT_TRUE(result.Ok()) << Describe(result.faults);
    const LevelProfile& p = *result.profile;
    // levelID is separate from level and need not match the file name.
    EXPECT_EQ(p.levelID, 77);
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.targetColorCount, 12);
    EXPECT_EQ(p.targetSugarDropsCount, 2);
    EXPECT_EQ(p.secondStarScore, 20);
    EXPECT_FLOAT_EQ(p.stonePortion, 0.25f);
    EXPECT_EQ(p.target, FieldTarget::SugarDrop);
    EXPECT_EQ(p.limitation, Limitation::Time);
    // A Time level may have 0 moves; on a Moves level the same value is a fault.
    EXPECT_EQ(p.moveCount, 0);
    EXPECT_EQ(p.duraction, 45);
    // Entry i belongs to colour i + 1, and faults name the entry by that number.
    EXPECT_EQ(p.countOfEachTargetCount, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(p.GetSlot(1, 1));
    EXPECT_FALSE(p.GetGenerator(1, 0));
    EXPECT_TRUE(p.GetGenerator(2, 0));
    // Teleport codes number the cells from 1 on a grid 12 wide, whatever the width of the level.
    // For 13, (13 - 1) / 12 is 1 with remainder 0, which is row 2, column 1 counted from 1. A code
    // may therefore lie within 0..144 and still point outside the level's own board.
    EXPECT_EQ(p.GetTeleport(2, 0), 13);
    EXPECT_TRUE(p.GetSugarDrop(2, 1));
    EXPECT_EQ(p.GetChip(0, 0), -1);
    // Colour 6 may be authored although only 3 colours are in play.
    EXPECT_EQ(p.GetChip(0, 1), 6);
    EXPECT_EQ(p.GetJelly(0, 0), 3);
    EXPECT_EQ(p.GetBlock(0, 0), 5);
    EXPECT_EQ(p.GetPowerup(1, 0), 1);
    EXPECT_TRUE(p.GetWallV(0, 0));
    EXPECT_TRUE(p.GetWallH(2, 0));
}

// One text that must be refused, and a fault that must be among those reported. Row and column
// count from 1, unlike the arguments of the profile's getters, and 0 means that the fault names
// none.
struct FaultCase {
    const char* name;
    std::string text;
    const char* field;
    int row;
    int column;
    const char* message;  // part of the message
};

// The last cases of its table pin a rule for the first chips: a cell filled at random needs a
// colour that no cell directly beside, above or below it has. In "2 0 0 2" with two colours, the 2
// on the left forces the second cell to 1. The third then has 1 and 2 around it and no colour left
// to take, so column 3 is reported.
class LevelFaultTest : public testing::TestWithParam<FaultCase> {};

// The target cases ask whether the board can deliver what the level wants. Jelly that lies only on
// holes counts as none, codes 4 and 5 do not count as blocks, and sugar drops need a number, an
// exit and a generator. A colour not in play can come only from authored chips: 3 of colour 6 are
// wanted and 2 are on the board, so entry 6 is at fault.
TEST_P(LevelFaultTest, IsReportedWithFileFieldRowAndColumn) {
    const FaultCase& c = GetParam();
    // The file name fixes the level number at 7; the case that sets level 8 depends on it.
    const LevelFileResult result = ParseLevelText(c.text, "levels/007.json");
    EXPECT_FALSE(result.Ok());
    // A refused level must not hand out a half-filled profile.
    EXPECT_EQ(result.profile, nullptr);
    // One matching fault is enough, so a text may raise others as well. The message is compared in
    // part, which leaves its wording free around the expected words.
    const auto found = std::find_if(result.faults.begin(), result.faults.end(), [&](const LevelFault& f) {
        return f.field == c.field && f.row == c.row && f.column == c.column &&
               f.message.find(c.message) != std::string::npos;
    });
    EXPECT_NE(found, result.faults.end()) << "expected field '" << c.field << "', row " << c.row << ", column "
                                          << c.column << ": ..." << c.message << "...; got" << Describe(result.faults);
    // The name comes back as it was passed in, folder included, in each fault and not only in the
    // expected one.
    for (const LevelFault& f : result.faults) EXPECT_EQ(f.file, "levels/007.json");
}

// Objects nested `depth` deep: {"a": {"a": ... 1 ...}}.
std::string Nested(int depth) {
    std::string text;
    // Each level opens with 6 characters, so the 33rd brace stands at column 32 * 6 + 1 = 193.
    // That is the place DeepNesting expects, one level beyond the 32 allowed.
    for (int i = 0; i < depth; ++i) text += "{\"a\": ";
    text += "1";
    text += std::string(static_cast<std::size_t>(depth), '}');
    return text;
}

// Patched cases inherit 4 x 3 cells, four colours and ten moves from base, so their grids have
// three strings of four codes unless the shape itself is the fault. Numbers beyond a double are
// written out in full, because With parses its patch and would throw on them. With runs while this
// table is being initialised, before any test, so base must stay above the table in this file.
const FaultCase faultCases[] = {
    // Hostile files: each refused with one fault, never an abort.
    {"NumberBeyondDouble", R"({"width": 1e400, "height": 3, "moveCount": 10})", "width", 0, 0,
     "beyond the range of a double"},
    {"NumberBeyondDoubleInAnArray", "{\n  \"countOfEachTargetCount\": [1, -1e999]}", "", 2, 33,
     "beyond the range of a double"},
    {"DeepNesting", Nested(10000), "", 1, 193, "nested deeper than 32 levels"},
    {"HugeFile", "{\"comment\": \"" + std::string(300 * 1024, 'x') + "\"}", "", 0, 0, "larger than 256 KiB"},
    {"LevelNumberAtIntMax", R"({"width": 4, "height": 3, "moveCount": 10, "level": 2147483647})", "level", 0, 0,
     "above 999"},
    {"MovesBeyondTheLimit", With(R"({"moveCount": 2147483647})"), "moveCount", 0, 0, "above 1000000"},
    // The file as a whole.
    {"SyntaxError", "{\"width\": 4,\n  \"height\": }", "", 2, 13, "not valid JSON"},
    {"TruncatedFile", "{\"width\": 4", "", 1, 12, "not valid JSON"},
    {"NotAnObject", "[1, 2]", "", 0, 0, "one JSON object"},
    {"DuplicateField", R"({"width": 4, "height": 3, "moveCount": 10, "moveCount": 12})", "moveCount", 0, 0,
     "appears twice"},
    {"DuplicateGrid", R"({"width": 1, "height": 1, "cells": {"chip": ["1"], "chip": ["2"]}})", "cells.chip", 0, 0,
     "appears twice"},
    {"UnknownField", With(R"({"widht": 5})"), "widht", 0, 0, "unknown field"},
    {"NoteNotAString", With(R"({"comment": 5})"), "comment", 0, 0, "expected a string"},
    {"TitleNotAString", With(R"({"title": 5})"), "title", 0, 0, "expected a string or"},
    {"TitleMissingALanguage", With(R"({"title": {"en": "Start"}})"), "title.ru", 0, 0, "missing in this language"},
    {"TitleInAnUnknownLanguage", With(R"({"title": {"en": "Start", "ru": "Старт", "de": "Start"}})"), "title.de", 0, 0,
     "unknown language"},
    {"TitleTextEmpty", With(R"({"title": {"en": "", "ru": "Старт"}})"), "title.en", 0, 0, "expected a title text"},
    // Scalars.
    {"WidthTooLarge", With(R"({"width": 13})"), "width", 0, 0, "outside 1..12"},
    {"WidthZero", With(R"({"width": 0})"), "width", 0, 0, "outside 1..12"},
    {"HeightAsString", With(R"({"height": "3"})"), "height", 0, 0, "expected an integer"},
    {"WidthWithFraction", With(R"({"width": 4.5})"), "width", 0, 0, "expected an integer"},
    {"HugeNumber", With(R"({"levelID": 99999999999})"), "levelID", 0, 0, "too large"},
    {"TooManyColours", With(R"({"chipCount": 7})"), "chipCount", 0, 0, "outside 1..6"},
    {"NoColours", With(R"({"chipCount": 0})"), "chipCount", 0, 0, "outside 1..6"},
    {"NegativeMoves", With(R"({"moveCount": -1})"), "moveCount", 0, 0, "may not be negative"},
    {"NoMovesOnAMovesLevel", With(R"({"moveCount": 0})"), "moveCount", 0, 0, "at least 1 move"},
    {"NoTimeOnATimeLevel", With(R"({"limitation": "Time", "duraction": 0})"), "duraction", 0, 0,
     "at least 1 second"},
    {"NegativeTime", With(R"({"duraction": -5})"), "duraction", 0, 0, "may not be negative"},
    {"LevelOtherThanFileName", With(R"({"level": 8})"), "level", 0, 0, "differs from the file's number 7"},
    {"UnknownTarget", With(R"({"target": "Jely"})"), "target", 0, 0, "unknown target \"Jely\""},
    {"LimitationAsNumber", With(R"({"limitation": 1})"), "limitation", 0, 0, "expected one of Moves, Time"},
    {"StonePortionAboveOne", With(R"({"stonePortion": 1.5})"), "stonePortion", 0, 0, "outside 0..1"},
    {"StonePortionAsString", With(R"({"stonePortion": "0.5"})"), "stonePortion", 0, 0, "expected a number"},
    {"StarScoreZero", With(R"({"firstStarScore": 0})"), "firstStarScore", 0, 0, "at least 1"},
    {"ColourCountsTooShort", With(R"({"countOfEachTargetCount": [1, 2, 3]})"), "countOfEachTargetCount", 0, 0,
     "array of 6"},
    {"NegativeColourCount", With(R"({"countOfEachTargetCount": [0, 0, 0, -1, 0, 0]})"), "countOfEachTargetCount", 0,
     4, "may not be negative"},
    {"ColourCountAsString", With(R"({"countOfEachTargetCount": [0, "2", 0, 0, 0, 0]})"), "countOfEachTargetCount", 0,
     2, "expected an integer"},
    // Grid shape.
    {"CellsNotAnObject", With(R"({"cells": []})"), "cells", 0, 0, "expected an object"},
    {"UnknownGrid", With(R"({"cells": {"chips": ["0 0 0 0", "0 0 0 0", "0 0 0 0"]}})"), "cells.chips", 0, 0,
     "unknown grid"},
    {"GridNotAnArray", With(R"({"cells": {"chip": "0 0 0 0"}})"), "cells.chip", 0, 0, "expected an array"},
    {"TooFewRows", With(R"({"cells": {"chip": ["0 0 0 0", "0 0 0 0"]}})"), "cells.chip", 0, 0,
     "has 2 rows, expected 3"},
    {"TooManyRows", With(R"({"cells": {"slot": ["1 1 1 1", "1 1 1 1", "1 1 1 1", "1 1 1 1"]}})"), "cells.slot", 0, 0,
     "has 4 rows, expected 3"},
    {"RowTooShort", With(R"({"cells": {"chip": ["0 0 0 0", "0 0 0", "0 0 0 0"]}})"), "cells.chip", 2, 0,
     "has 3 codes, expected 4"},
    {"RowTooLong", With(R"({"cells": {"jelly": ["0 0 0 0", "0 0 0 0", "0 0 0 0 0"]}})"), "cells.jelly", 3, 0,
     "has 5 codes, expected 4"},
    {"RowNotAString", With(R"({"cells": {"chip": ["0 0 0 0", "0 0 0 0", [0, 0, 0, 0]]}})"), "cells.chip", 3, 0,
     "expected a string"},
    {"CodeNotAnInteger", With(R"({"cells": {"chip": ["0 x 0 0", "0 0 0 0", "0 0 0 0"]}})"), "cells.chip", 1, 2,
     "\"x\" is not an integer code"},
    {"CodeWithFraction", With(R"({"cells": {"block": ["0 0 0 0", "0 0 1.5 0", "0 0 0 0"]}})"), "cells.block", 2, 3,
     "not an integer code"},
    // Codes out of range.
    {"ChipCodeSeven", With(R"({"cells": {"chip": ["0 0 0 0", "0 0 0 7", "0 0 0 0"]}})"), "cells.chip", 2, 4,
     "chip code 7"},
    {"ChipCodeEight", With(R"({"cells": {"chip": ["8 0 0 0", "0 0 0 0", "0 0 0 0"]}})"), "cells.chip", 1, 1,
     "chip code 8"},
    {"ChipCodeMinusTwo", With(R"({"cells": {"chip": ["0 0 0 0", "0 0 0 0", "0 -2 0 0"]}})"), "cells.chip", 3, 2,
     "chip code -2"},
    {"BlockCodeSix", With(R"({"cells": {"block": ["0 0 6 0", "0 0 0 0", "0 0 0 0"]}})"), "cells.block", 1, 3,
     "block code 6"},
    {"PowerupCodeFour", With(R"({"cells": {"powerup": ["0 0 0 0", "0 4 0 0", "0 0 0 0"]}})"), "cells.powerup", 2, 2,
     "power-up code 4"},
    {"SlotCodeTwo", With(R"({"cells": {"slot": ["1 1 1 1", "1 1 1 1", "1 1 2 1"]}})"), "cells.slot", 3, 3,
     "not 0 or 1"},
    {"WallCodeMinusOne", With(R"({"cells": {"wallV": ["0 -1 0 0", "0 0 0 0", "0 0 0 0"]}})"), "cells.wallV", 1, 2,
     "not 0 or 1"},
    {"GeneratorCodeTwo", With(R"({"cells": {"generator": ["1 2 1 1", "0 0 0 0", "0 0 0 0"]}})"), "cells.generator",
     1, 2, "not 0 or 1"},
    {"JellyAboveSprites", With(R"({"cells": {"jelly": ["0 0 0 0", "0 0 4 0", "0 0 0 0"]}})"), "cells.jelly", 2, 3,
     "above 3"},
    {"NegativeJelly", With(R"({"cells": {"jelly": ["0 0 0 0", "0 0 0 0", "-1 0 0 0"]}})"), "cells.jelly", 3, 1,
     "negative"},
    {"TeleportCodeTooLarge", With(R"({"cells": {"teleport": ["0 0 0 0", "0 0 0 0", "0 0 0 145"]}})"),
     "cells.teleport", 3, 4, "outside 0..144"},
    // Teleports, holes and walls.
    {"TeleportOffTheBoard", With(R"({"cells": {"teleport": ["0 0 0 0", "0 0 0 0", "0 5 0 0"]}})"), "cells.teleport",
     3, 2, "targets row 1, column 5, outside the 4 x 3 board"},
    {"TeleportBelowTheBoard", With(R"({"cells": {"teleport": ["0 0 37 0", "0 0 0 0", "0 0 0 0"]}})"),
     "cells.teleport", 1, 3, "targets row 4, column 1, outside"},
    {"TeleportToAHole",
     With(R"({"cells": {"slot": ["1 1 1 1", "1 1 0 1", "1 1 1 1"], "teleport": ["0 0 0 0", "0 0 0 0", "0 0 15 0"]}})"),
     "cells.teleport", 3, 3, "targets a hole at row 2, column 3"},
    {"TeleportOnAHole",
     With(R"({"cells": {"slot": ["1 1 1 1", "1 1 1 1", "0 1 1 1"], "teleport": ["0 0 0 0", "0 0 0 0", "2 0 0 0"]}})"),
     "cells.teleport", 3, 1, "on a hole"},
    {"JellyOnAHole",
     With(R"({"cells": {"slot": ["1 1 1 1", "1 1 1 0", "1 1 1 1"], "jelly": ["0 0 0 0", "0 0 0 1", "0 0 0 0"]}})"),
     "cells.jelly", 2, 4, "on a hole"},
    {"BranchOnAHole",
     With(R"({"cells": {"slot": ["0 1 1 1", "1 1 1 1", "1 1 1 1"], "block": ["5 0 0 0", "0 0 0 0", "0 0 0 0"]}})"),
     "cells.block", 1, 1, "on a hole"},
    {"PowerupOnAHole",
     With(R"({"cells": {"slot": ["1 1 1 1", "1 0 1 1", "1 1 1 1"], "powerup": ["0 0 0 0", "0 3 0 0", "0 0 0 0"]}})"),
     "cells.powerup", 2, 2, "on a hole"},
    {"PowerupOnAStone",
     With(R"({"cells": {"chip": ["0 0 0 0", "0 0 9 0", "0 0 0 0"], "powerup": ["0 0 0 0", "0 0 2 0", "0 0 0 0"]}})"),
     "cells.powerup", 2, 3, "cannot replace a stone"},
    {"NoCellAtAll", With(R"({"cells": {"slot": ["0 0 0 0", "0 0 0 0", "0 0 0 0"]}})"), "cells.slot", 0, 0,
     "no cell"},
    // Targets that can never be met.
    {"JellyLevelWithoutJelly", With(R"({"target": "Jelly"})"), "cells.jelly", 0, 0, "needs jelly"},
    {"JellyOnlyOnHoles",
     With(R"({"target": "Jelly", "cells": {"slot": ["0 1 1 1", "1 1 1 1", "1 1 1 1"],
              "jelly": ["1 0 0 0", "0 0 0 0", "0 0 0 0"]}})"),
     "cells.jelly", 0, 0, "needs jelly"},
    {"BlockLevelWithOnlyWeed", With(R"({"target": "Block", "cells": {"block": ["0 0 0 0", "0 4 5 0", "0 0 0 0"]}})"),
     "cells.block", 0, 0, "needs blocks"},
    {"SugarLevelWithoutSugar", With(R"({"target": "SugarDrop", "cells": {"sugarDrop": ["0 0 0 0", "0 0 0 0", "1 1 1 1"]}})"),
     "targetSugarDropsCount", 0, 0, "at least 1 sugar drop"},
    {"SugarLevelWithoutExit", With(R"({"target": "SugarDrop", "targetSugarDropsCount": 2})"), "cells.sugarDrop", 0,
     0, "needs an exit"},
    {"SugarLevelWithoutGenerator",
     With(R"({"target": "SugarDrop", "targetSugarDropsCount": 2,
              "cells": {"generator": ["0 0 0 0", "0 0 0 0", "0 0 0 0"], "sugarDrop": ["0 0 0 0", "0 0 0 0", "1 1 1 1"]}})"),
     "cells.generator", 0, 0, "needs a generator"},
    {"ColorLevelAskingNothing", With(R"({"target": "Color"})"), "countOfEachTargetCount", 0, 0, "count above 0"},
    {"ColorLevelAskingAColourNotInPlay",
     With(R"({"target": "Color", "countOfEachTargetCount": [5, 0, 0, 0, 0, 3],
              "cells": {"chip": ["6 0 0 0", "0 0 0 0", "0 0 0 6"]}})"),
     "countOfEachTargetCount", 0, 6, "which is not in play (chipCount 4) and has only 2 on the board"},
    // First colours that cannot be drawn.
    {"OneColourTwoRandomNeighbours", R"({"width": 2, "height": 1, "chipCount": 1})", "cells.chip", 1, 2,
     "no colour can be drawn"},
    {"AuthoredNeighboursTakeEveryColour",
     R"({"width": 3, "height": 3, "chipCount": 3, "cells": {"chip": ["1 1 3", "2 0 3", "1 3 2"]}})", "cells.chip", 2,
     2, "all 3 colours in play"},
    {"ForcedRandomNeighbour",
     R"({"width": 4, "height": 1, "chipCount": 2, "cells": {"chip": ["2 0 0 2"]}})", "cells.chip", 1, 3,
     "no colour can be drawn"},
};

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BrokenLevels, LevelFaultTest, testing::ValuesIn(faultCases),
                         [](const testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// Values the game never reads: the level loads, each is reported once as a warning with its
// place, and the profile holds what the game will use.
struct StrayCase {
    const char* name;
    std::string text;
    const char* field;
    int row;
    int column;
    const char* message;
    std::function<bool(const LevelProfile&)> loaded;  // what the profile holds instead
};

class LevelStrayTest : public testing::TestWithParam<StrayCase> {};

TEST_P(LevelStrayTest, IsAWarningAndTheLevelLoadsWithoutIt) {
    const StrayCase& c = GetParam();
    // LevelZero expects the 7 of this name in place of its own 0.
    const LevelFileResult result = ParseLevelText(c.text, "levels/007.json");
    ASSERT_TRUE(result.Ok()) << Describe(result.faults);
    // Exactly one, unlike the search among the faults above: a case here may hold a single stray
    // value, and the rest of its level must raise no warning.
    ASSERT_EQ(result.warnings.size(), 1u) << Describe(result.warnings);
    const LevelFault& w = result.warnings.front();
    EXPECT_EQ(w.file, "levels/007.json");
    EXPECT_EQ(w.field, c.field);
    EXPECT_EQ(w.row, c.row);
    EXPECT_EQ(w.column, c.column);
    EXPECT_NE(w.message.find(c.message), std::string::npos) << w.message;
    // What has no effect is dropped from the profile: the wall is gone, the teleport is 0, the
    // level is the file's 7. Star scores out of order and a low colour count are warned about too,
    // but kept as written.
    EXPECT_TRUE(c.loaded(*result.profile));
}

// A wallV code stands for the right side of its cell and a wallH code for the lower side, so both
// are useless on the last column or row and next to a hole. With the hole at row 2, column 3, the
// wallV at row 2, column 2 is dropped. Several cases add a sound wall or teleport to show that
// only the stray one goes. ThirdStarBelowSecond gives no second score, so its 150 is measured
// against the default.
const StrayCase strayCases[] = {
    {"WallRightOfTheLastColumn", With(R"({"cells": {"wallV": ["0 0 0 0", "0 1 0 1", "0 0 0 0"]}})"), "cells.wallV", 2,
     4, "right of the last column is never built",
     [](const LevelProfile& p) { return !p.GetWallV(3, 1) && p.GetWallV(1, 1); }},
    {"WallBelowTheBottomRow", With(R"({"cells": {"wallH": ["0 0 0 0", "0 1 0 0", "0 1 0 0"]}})"), "cells.wallH", 3, 2,
     "below the bottom row is never built", [](const LevelProfile& p) { return !p.GetWallH(1, 2) && p.GetWallH(1, 1); }},
    {"WallBesideAHole",
     With(R"({"cells": {"slot": ["1 1 1 1", "1 1 0 1", "1 1 1 1"], "wallV": ["0 0 0 0", "0 1 0 0", "1 0 0 0"]}})"),
     "cells.wallV", 2, 2, "beside a hole is never built", [](const LevelProfile& p) { return !p.GetWallV(1, 1) && p.GetWallV(0, 2); }},
    {"WallOverAHole",
     With(R"({"cells": {"slot": ["1 1 1 1", "1 1 1 1", "1 1 1 0"], "wallH": ["0 0 0 0", "0 0 0 1", "0 0 0 0"]}})"),
     "cells.wallH", 2, 4, "beside a hole is never built", [](const LevelProfile& p) { return !p.GetWallH(3, 1); }},
    {"TeleportToItsOwnCell", With(R"({"cells": {"teleport": ["0 0 0 0", "0 14 0 0", "0 0 2 0"]}})"), "cells.teleport",
     2, 2, "targets its own cell", [](const LevelProfile& p) { return p.GetTeleport(1, 1) == 0 && p.GetTeleport(2, 2) == 2; }},
    {"LevelZero", With(R"({"level": 0})"), "level", 0, 0, "the file's number 7 is used",
     [](const LevelProfile& p) { return p.level == 7; }},
    {"SecondStarBelowFirst", With(R"({"firstStarScore": 100, "secondStarScore": 50})"), "secondStarScore", 0, 0,
     "below firstStarScore", [](const LevelProfile& p) { return p.firstStarScore == 100 && p.secondStarScore == 50; }},
    {"ThirdStarBelowSecond", With(R"({"thirdStarScore": 150})"), "thirdStarScore", 0, 0, "below secondStarScore",
     [](const LevelProfile& p) { return p.thirdStarScore == 150; }},
    {"FewerThanThreeColours", With(R"({"chipCount": 2, "cells": {"chip": ["1 2 1 2", "2 1 2 1", "1 2 1 2"]}})"),
     "chipCount", 0, 0, "can cascade for ever", [](const LevelProfile& p) { return p.chipCount == 2; }},
};

// The names follow the same rule as those of the broken levels.
INSTANTIATE_TEST_SUITE_P(StrayValues, LevelStrayTest, testing::ValuesIn(strayCases),
                         [](const testing::TestParamInfo<StrayCase>& param) { return param.param.name; });

// A fault and a stray value in one file: the fault refuses the file, the stray is still named.
TEST(LevelFileTest, AFaultRefusesTheFileAndTheStrayIsStillReported) {
    const LevelFileResult result =
        ParseLevelText(With(R"({"chipCount": 9, "cells": {"wallV": ["0 0 0 1", "0 0 0 0", "0 0 0 0"]}})"), "x.json");
    EXPECT_FALSE(result.Ok());
    // The fault is the colour count of 9, the stray the wall in the last of 4 columns. The name
    // x.json holds no level number, and the counts of one and one show that this adds neither a
    // fault nor a warning.
    EXPECT_EQ(result.faults.size(), 1u) << Describe(result.faults);
    EXPECT_EQ(result.warnings.size(), 1u) << Describe(result.warnings);
}

TEST(LevelFileTest, TitlesComeInBothLanguagesOrAsOneString) {
    const LevelFileResult both = ParseLevelText(With(R"({"title": {"en": "First steps", "ru": "Первые шаги"}})"), "t.json");
    ASSERT_TRUE(both.Ok()) << Describe(both.faults);
    EXPECT_EQ(both.profile->titleEn, "First steps");
    EXPECT_EQ(both.profile->titleRu, "Первые шаги");
    // A plain string serves both languages, whereas an object must give both itself: one without
    // "ru" is refused, as TitleMissingALanguage shows.
    const LevelFileResult one = ParseLevelText(With(R"({"title": "Corners"})"), "t.json");
    ASSERT_TRUE(one.Ok()) << Describe(one.faults);
    EXPECT_EQ(one.profile->titleEn, "Corners");
    EXPECT_EQ(one.profile->titleRu, "Corners");
    const LevelFileResult none = ParseLevelText(With("{}"), "t.json");
    ASSERT_TRUE(none.Ok());
    EXPECT_EQ(none.profile->titleEn, "");
}

// Boards that look close to a fault but are sound.
TEST(LevelFileTest, SoundEdgeCasesAreAccepted) {
    // Only cells that share a side are neighbours. In the first board the five cells meet at their
    // corners alone, so one colour does for all of them. In the third, two chips of colour 6 are
    // wanted and two are authored, just enough. None of these levels gives a moveCount, so the
    // default must satisfy the rule of at least 1 move.
    const std::vector<std::string> sound = {
        // One colour, every random cell cut off from the others by holes or authored chips.
        R"({"width": 3, "height": 3, "chipCount": 1,
            "cells": {"slot": ["1 0 1", "0 1 0", "1 0 1"]}})",
        // Two colours: random neighbours that are not forced never count against a cell.
        R"({"width": 6, "height": 6, "chipCount": 2})",
        // A colour not in play, asked for no more often than it is authored.
        R"({"width": 4, "height": 1, "chipCount": 3, "target": "Color", "countOfEachTargetCount": [4, 0, 0, 0, 0, 2],
            "cells": {"chip": ["6 0 0 6"]}})",
        // Equal star scores, a teleport to the top of the board, walls between cells.
        R"({"width": 3, "height": 3, "firstStarScore": 50, "secondStarScore": 50, "thirdStarScore": 50,
            "cells": {"teleport": ["0 0 0", "0 0 0", "0 2 0"], "wallV": ["1 1 0", "0 0 0", "0 0 0"],
                      "wallH": ["1 0 1", "0 0 0", "0 0 0"]}})",
        // A stone under a power-up is fine on a block cell: the block clears the chip.
        R"({"width": 2, "height": 2, "target": "Block",
            "cells": {"chip": ["9 0", "0 0"], "block": ["2 0", "0 0"], "powerup": ["1 0", "0 0"]}})",
        // Generators on holes of the top row are the default and do nothing.
        R"({"width": 3, "height": 2, "cells": {"slot": ["0 1 0", "1 1 1"]}})",
    };
    for (const std::string& text : sound) {
        // Only faults matter here: the levels with one or two colours are below the three that
        // avoid a warning, and Ok() stays true with warnings.
        const LevelFileResult result = ParseLevelText(text, "sound.json");
        EXPECT_TRUE(result.Ok()) << text << Describe(result.faults);
    }
}

// The codes of a row are the words between blanks: any run of spaces, tabs, line or page breaks
// before, between or after them; any other byte is part of a word (a no-break space makes one
// word of two codes).
TEST(LevelFileTest, TheCodesOfARowAreTheWordsBetweenBlanks) {
    struct Case {
        const char* name;
        std::string row;
        std::vector<int> codes;  // empty: the row is refused
        // Part of the expected fault text; not looked at when `codes` has entries.
        const char* fault;
    };
    const std::vector<Case> cases{
        {"one space", "1 2 3 4", {1, 2, 3, 4}, ""},
        {"runs of spaces and tabs", "1  2\t\t3 \t 4", {1, 2, 3, 4}, ""},
        {"blanks around", "  1 2 3 4\t ", {1, 2, 3, 4}, ""},
        {"line and page breaks", "1\r\n2\v3\f4", {1, 2, 3, 4}, ""},
        {"signs", "-1 +2 3 4", {}, "\"+2\" is not an integer code"},
        {"a no-break space", "1 2\u00a03 4", {}, "has 3 codes, expected 4"},
        {"only blanks", " \t ", {}, "has 0 codes, expected 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json level = base;
        // The row goes in as a json value, because dump escapes the tabs and line breaks that a
        // JSON string may not hold as they are. It is the middle row, hence GetChip(x, 1) below.
        level["cells"]["chip"] = {"0 0 0 0", c.row, "0 0 0 0"};
        const LevelFileResult result = ParseLevelText(level.dump(), "rows.json");
        if (c.codes.empty()) {
            ASSERT_FALSE(result.Ok());
            EXPECT_NE(Describe(result.faults).find(c.fault), std::string::npos) << Describe(result.faults);
            // A refused level has no profile to compare.
            continue;
        }
        ASSERT_TRUE(result.Ok()) << Describe(result.faults);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(result.profile->GetChip(x, 1), c.codes[static_cast<std::size_t>(x)]);
    }
}

TEST(LevelFileTest, EveryFaultOfAFileIsReported) {
    const LevelFileResult result = ParseLevelText(
        With(R"({"chipCount": 9, "target": "Everything", "colour": 1,
                 "cells": {"chip": ["0 0 0 0", "0 7 0 0", "0 0 0"], "block": ["6 0 0 0", "0 0 0 0", "0 0 0 0"]}})"),
        "bad.json");
    // The six are the colour count 9, the unknown target, the unknown field "colour", chip code 7,
    // the third chip row with 3 codes, and block code 6. Reading goes on after each of them, and
    // none sets off a further fault.
    EXPECT_EQ(result.faults.size(), 6u) << Describe(result.faults);
}

TEST(LevelFileTest, FaultsReadAsOneLineEach) {
    // Row and column are printed only when they are not 0, so the same function serves a cell, a
    // whole row, an entry of an array and a plain field.
    EXPECT_EQ(FormatLevelFault({"data/levels/004.json", "cells.chip", 3, 2, "chip code 7 is wrong"}),
              "data/levels/004.json: field cells.chip, row 3, column 2: chip code 7 is wrong");
    EXPECT_EQ(FormatLevelFault({"004.json", "cells.chip", 3, 0, "has 2 codes"}),
              "004.json: field cells.chip, row 3: has 2 codes");
    EXPECT_EQ(FormatLevelFault({"004.json", "width", 0, 0, "too wide"}), "004.json: field width: too wide");
    EXPECT_EQ(FormatLevelFault({"004.json", "countOfEachTargetCount", 0, 4, "negative"}),
              "004.json: field countOfEachTargetCount, column 4: negative");
    // Without a field the position is one in the text, so the word is "line" instead of "row".
    EXPECT_EQ(FormatLevelFault({"004.json", "", 2, 13, "not valid JSON"}), "004.json: line 2, column 13: not valid JSON");
    EXPECT_EQ(FormatLevelFault({"004.json", "", 0, 0, "cannot be read"}), "004.json: cannot be read");
}

// The whole name has to match: three digits, then ".json", with nothing before or after.
TEST(LevelFileTest, LevelNumbersComeFromThreeDigitNames) {
    EXPECT_EQ(LevelNumberFromFileName("001.json"), 1);
    EXPECT_EQ(LevelNumberFromFileName("120.json"), 120);
    // The shape is right, but 0 is not a level number.
    EXPECT_EQ(LevelNumberFromFileName("000.json"), std::nullopt);
    EXPECT_EQ(LevelNumberFromFileName("1.json"), std::nullopt);
    EXPECT_EQ(LevelNumberFromFileName("0001.json"), std::nullopt);
    EXPECT_EQ(LevelNumberFromFileName("01a.json"), std::nullopt);
    EXPECT_EQ(LevelNumberFromFileName("001.jsn"), std::nullopt);
    EXPECT_EQ(LevelNumberFromFileName("001.json.bak"), std::nullopt);
}

// Gives each test an empty folder of its own under the system's temporary directory and removes it
// afterwards.
class LevelFileOnDiskTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart, so they do not delete each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("chipfall_level_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left its folder behind, and mkfifo would fail on a
        // name that already exists.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(LevelFileOnDiskTest, LoadsAFileAndNamesItInFaults) {
    const auto good = dir_ / "005.json";
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the file is loaded.
    std::ofstream(good) << base.dump();
    const LevelFileResult loaded = LoadLevelFile(good);
    ASSERT_TRUE(loaded.Ok()) << Describe(loaded.faults);
    // The base level names no number, so 5 can come only from the file name.
    EXPECT_EQ(loaded.profile->level, 5);

    const auto bad = dir_ / "006.json";
    std::ofstream(bad) << With(R"({"width": 20})");
    const LevelFileResult refused = LoadLevelFile(bad);
    ASSERT_EQ(refused.faults.size(), 1u);
    // The fault carries the full path, not just the last part.
    EXPECT_EQ(refused.faults[0].file, bad.string());
}

// Only regular files are read: a device, a pipe nobody writes to, a folder are refused at once.
TEST_F(LevelFileOnDiskTest, WhatIsNoRegularFileIsAFaultWithoutReadingIt) {
    const auto fifo = dir_ / "003.json";
    // Opening a pipe for reading normally waits for a writer, and here there is none, so a loader
    // that opened it first would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto folder = dir_ / "004.json";
    std::filesystem::create_directories(folder);
    // The first entry spells out the pair type, and the braced entries after it take theirs from
    // that. /dev/zero has no end, so reading it whole would never finish.
    for (const auto& [path, message] : {std::pair<std::filesystem::path, const char*>{"/dev/zero", "not a regular file"},
                                        {fifo, "not a regular file"},
                                        {folder, "is a folder"}}) {
        // Pipe and folder have well-formed level names, so the refusal has to come from the kind
        // of file.
        const LevelFileResult result = LoadLevelFile(path);
        ASSERT_EQ(result.faults.size(), 1u) << path;
        EXPECT_NE(result.faults[0].message.find(message), std::string::npos) << Describe(result.faults);
    }
}

TEST(LevelFileTest, FaultLinesEscapeControlCharactersAndAreCappedPerFile) {
    // A key with a newline escape, and a value that quotes a tab and an escape byte.
    const LevelFileResult result = ParseLevelText("{\"wid\\nth\": 1, \"target\": \"\\t\\u001b[2J\"}", "a.json");
    ASSERT_FALSE(result.faults.empty());
    for (const std::string& line : FormatLevelFaults(result.faults)) {
        // Searches for the raw characters: the escaped form, a backslash and a letter, is allowed
        // and leaves the fault on one line.
        EXPECT_EQ(line.find_first_of("\n\t\x1b"), std::string::npos) << line;
    }
    // The key's newline must come back as a backslash and an n, not vanish, so that the field can
    // still be recognised.
    EXPECT_NE(FormatLevelFault(result.faults[0]).find("wid\\nth"), std::string::npos);

    std::vector<LevelFault> many;
    // The first 4990 faults belong to a.json and the last 10 to b.json, one file far above the cap
    // and one below it.
    for (int i = 0; i < 5000; ++i) many.push_back({i < 4990 ? "a.json" : "b.json", "cells.chip", 1, 1, "bad"});
    const std::vector<std::string> lines = FormatLevelFaults(many);
    // The lines up to the cap and one summary for a.json, then all 10 of b.json: the cap is
    // counted anew for each file.
    ASSERT_EQ(lines.size(), maxPrintedFaultsPerFile + 1 + 10);
    // 4990 faults less the 4970 left out make a cap of 20, so this summary is the 21st line.
    EXPECT_EQ(lines[maxPrintedFaultsPerFile], "a.json: ... and 4970 more faults");
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the file's name.
    EXPECT_EQ(lines.back().rfind("b.json:", 0), 0u);
}

TEST_F(LevelFileOnDiskTest, AMissingFileIsAFault) {
    // SetUp has just emptied the folder, so the file is sure to be missing, while its name is a
    // valid one.
    const LevelFileResult result = LoadLevelFile(dir_ / "404.json");
    ASSERT_EQ(result.faults.size(), 1u);
    // The fault concerns the file as a whole, so it names no field.
    EXPECT_EQ(result.faults[0].field, "");
    EXPECT_NE(result.faults[0].message.find("cannot be read"), std::string::npos);
}

}  // namespace
