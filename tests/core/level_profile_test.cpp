/*
 * Checks the starting values of a LevelProfile and how its cell accessors turn x and y into one
 * flat index. The first test reads a new profile through the getters. The others write by flat
 * index and read by coordinates, or the reverse, then probe the bounds. Each test builds its own
 * profile, so their order doesn't matter.
 */
#include "core/level_profile.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

TEST(LevelProfileTest, NewProfileIsAFullRandomBoardWithTopGenerators) {
    const LevelProfile p;
    EXPECT_EQ(p.levelID, 0);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 9);
    EXPECT_EQ(p.chipCount, 6);
    EXPECT_EQ(p.targetColorCount, 30);
    EXPECT_EQ(p.targetSugarDropsCount, 0);
    EXPECT_EQ(p.firstStarScore, 100);
    EXPECT_EQ(p.secondStarScore, 200);
    EXPECT_EQ(p.thirdStarScore, 300);
    EXPECT_EQ(p.stonePortion, 0.0f);
    EXPECT_EQ(p.target, FieldTarget::Score);
    EXPECT_EQ(p.limitation, Limitation::Moves);
    EXPECT_EQ(p.moveCount, 30);
    EXPECT_EQ(p.duraction, 100);
    EXPECT_EQ(p.countOfEachTargetCount, (std::array<int, 6>{}));
    // Covers the whole 12 by 12 storage, so cells outside the default 9 by 9 board must hold these
    // defaults too.
    for (int y = 0; y < LevelProfile::maxSize; ++y) {
        for (int x = 0; x < LevelProfile::maxSize; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << " row " << y);
            EXPECT_TRUE(p.GetSlot(x, y));
            EXPECT_EQ(p.GetGenerator(x, y), y == 0);
            // Sugar drops start on the last stored row, not on row 8 where the default board ends.
            EXPECT_EQ(p.GetSugarDrop(x, y), y == 11);
            EXPECT_EQ(p.GetTeleport(x, y), 0);
            EXPECT_EQ(p.GetChip(x, y), 0);
            EXPECT_EQ(p.GetJelly(x, y), 0);
            EXPECT_EQ(p.GetBlock(x, y), 0);
            EXPECT_EQ(p.GetPowerup(x, y), 0);
            EXPECT_FALSE(p.GetWallV(x, y));
            EXPECT_FALSE(p.GetWallH(x, y));
        }
    }
}

TEST(LevelProfileTest, AccessorsAddressXPlusTwelveTimesRow) {
    LevelProfile p;
    p.chip[27] = 4;
    p.jelly[27] = 2;
    p.block[27] = 5;
    p.powerup[27] = 3;
    p.teleport[27] = 13;
    p.wallV[27] = true;
    p.wallH[27] = true;
    EXPECT_EQ(p.GetChip(3, 2), 4);
    EXPECT_EQ(p.GetJelly(3, 2), 2);
    EXPECT_EQ(p.GetBlock(3, 2), 5);
    EXPECT_EQ(p.GetPowerup(3, 2), 3);
    EXPECT_EQ(p.GetTeleport(3, 2), 13);
    EXPECT_TRUE(p.GetWallV(3, 2));
    EXPECT_TRUE(p.GetWallH(3, 2));
    // Swapped coordinates give 2 + 12 * 3 = 38, an untouched cell, so mixing up x and y would
    // show.
    EXPECT_EQ(p.GetChip(2, 3), 0);

    p.SetSlot(11, 11, false);
    p.SetGenerator(0, 5, true);
    p.SetSugarDrop(4, 8, true);
    // 11 + 12 * 11 = 143 is the last element; each setter above reverses that cell's default.
    EXPECT_FALSE(p.slot[143]);
    EXPECT_TRUE(p.generator[60]);
    EXPECT_TRUE(p.sugarDrop[100]);
}

TEST(LevelProfileTest, OnlyTheFlatIndexIsChecked) {
    LevelProfile p;
    p.chip[12] = 6;
    EXPECT_EQ(p.GetChip(12, 0), 6);  // reaches into the next row
    EXPECT_EQ(p.GetChip(-1, 1), 0);  // index 11
    // 0 + 12 * 12 = 144 is the first index past the end.
    EXPECT_THROW(p.GetChip(0, 12), std::out_of_range);
    EXPECT_THROW(p.GetSlot(-1, 0), std::out_of_range);
    EXPECT_THROW(p.SetSlot(144, 0, false), std::out_of_range);
}

}  // namespace
