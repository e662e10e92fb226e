#include <filesystem>

#include <gtest/gtest.h>

#include "core/level_file.h"

namespace {

TEST(ShippedLevelsTest, EveryLevelFileIsValid) {
    const std::filesystem::path dir = std::filesystem::path(CHIPFALL_SOURCE_DATA_DIR) / "levels";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const LevelFileResult result = LoadLevelFile(entry.path());
        for (const LevelFault& f : result.faults) ADD_FAILURE() << FormatLevelFault(f);
        if (result.Ok()) ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
