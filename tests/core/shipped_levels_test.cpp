#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "core/level_file.h"

namespace {

// The shipped levels by number, each loaded once.
std::map<int, LevelFileResult> ShippedLevels() {
    const std::filesystem::path dir = std::filesystem::path(CHIPFALL_SOURCE_DATA_DIR) / "levels";
    std::map<int, LevelFileResult> levels;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (const auto number = LevelNumberFromFileName(entry.path().filename().string()))
            levels.emplace(*number, LoadLevelFile(entry.path()));
    }
    return levels;
}

TEST(ShippedLevelsTest, EveryLevelFileIsValidWithoutStrayValues) {
    const auto levels = ShippedLevels();
    EXPECT_GE(levels.size(), 40u);
    for (const auto& [number, result] : levels) {
        for (const LevelFault& f : result.faults) ADD_FAILURE() << FormatLevelFault(f);
        for (const LevelFault& w : result.warnings) ADD_FAILURE() << FormatLevelWarning(w);
    }
}

TEST(ShippedLevelsTest, EveryLevelHasATitleInBothLanguagesFitsTheScreenAndHasStarsInOrder) {
    for (const auto& [number, result] : ShippedLevels()) {
        if (!result.Ok()) continue;
        const LevelProfile& p = *result.profile;
        EXPECT_FALSE(p.titleEn.empty()) << "level " << number;
        EXPECT_FALSE(p.titleRu.empty()) << "level " << number;
        EXPECT_NE(p.titleEn, p.titleRu) << "level " << number << " has no Russian title of its own";
        // The camera fits a board by its width on a portrait screen; a board much taller than
        // it is wide runs under the level display above it and the goal panel below.
        EXPECT_LE(p.height * 7, p.width * 8) << "level " << number << " is too tall for its width";
        EXPECT_LT(p.firstStarScore, p.secondStarScore) << "level " << number;
        EXPECT_LT(p.secondStarScore, p.thirdStarScore) << "level " << number;
    }
}

// The small boards that draw the pictures of the designers' guide.
TEST(ShippedLevelsTest, TheGuidesExampleBoardsAreValidLevels) {
    const std::filesystem::path dir = std::filesystem::path(CHIPFALL_SOURCE_DATA_DIR) / "levels" / "pictures";
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++examples;
        const LevelFileResult result = LoadLevelFile(entry.path());
        for (const LevelFault& f : result.faults) ADD_FAILURE() << FormatLevelFault(f);
        for (const LevelFault& w : result.warnings) ADD_FAILURE() << FormatLevelWarning(w);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(entry.path()).replace_extension(".png")))
            << entry.path() << " has no picture";
    }
    EXPECT_GT(examples, 0);
}

}  // namespace
