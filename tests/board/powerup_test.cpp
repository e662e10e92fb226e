#include <gtest/gtest.h>

#include <string>

#include "../support/board_fixture.h"
#include "chips/simple_chip.h"

using namespace board_test;

namespace {

class PowerupTest : public BoardFixture {};

struct AuthoredCase {
    int code;
    const char* prefix;  // object name before the colour; "" for none
    int powerId;
};

class AuthoredPowerupTest : public PowerupTest, public ::testing::WithParamInterface<AuthoredCase> {};

TEST_P(AuthoredPowerupTest, ReplacesTheFirstChipInItsColour) {
    const AuthoredCase c = GetParam();
    Board(3, 1);
    ChipCode(1, 0, 1);
    Powerup(1, 0, c.code);
    Build();
    Chip* chip = ChipAt(1, 0);
    ASSERT_NE(chip, nullptr);
    const int colour = session->colorMask[0];
    EXPECT_EQ(chip->id, colour);
    if (c.prefix[0]) {
        EXPECT_EQ(chip->sceneObject()->name(), std::string(c.prefix) + kColors[colour]);
        EXPECT_EQ(chip->powerId, c.powerId);
        EXPECT_EQ(F().powerUps[1][0], c.powerId);
        EXPECT_EQ(CountChips("Chip_"), 2);  // the plain chip went at once
    } else {
        EXPECT_EQ(chip->sceneObject()->name(), std::string("Chip_") + kColors[colour]);
        EXPECT_EQ(F().powerUps[1][0], c.code);
        EXPECT_EQ(CountChips("Chip_"), 3);
    }
    EXPECT_EQ(CountChips(), 3);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(RestsAt(1, 0));
}

INSTANTIATE_TEST_SUITE_P(Codes, AuthoredPowerupTest,
                         ::testing::Values(AuthoredCase{1, "CrossBomb_", 2}, AuthoredCase{2, "Bomb_", 1},
                                           AuthoredCase{3, "ColorBomb", 3}, AuthoredCase{4, "", 0}));

TEST_F(PowerupTest, APowerupOnACellWithoutAColouredChipTakesARandomColourInPlay) {
    Board(3, 1);
    profile->chipCount = 2;
    BlockCode(0, 0, 1);  // no chip under a block
    ChipCode(1, 0, 9);   // a stone has no colour to give
    Powerup(0, 0, 2);
    Powerup(1, 0, 1);
    Build();
    Chip* onBlock = ChipAt(0, 0);
    ASSERT_NE(onBlock, nullptr);
    EXPECT_EQ(onBlock->chipType, "SimpleBomb");
    EXPECT_TRUE(onBlock->id == 0 || onBlock->id == 1);
    Chip* onStone = ChipAt(1, 0);
    ASSERT_NE(onStone, nullptr);
    EXPECT_EQ(onStone->chipType, "CrossBomb");
    EXPECT_TRUE(onStone->id == 0 || onStone->id == 1);
    EXPECT_EQ(CountChips("Stone"), 0);
}

TEST_F(PowerupTest, RandomPowerupNeedsAnOrdinaryChip) {
    Board(2, 1);
    ChipCode(0, 0, 9);
    ChipCode(1, 0, -1);
    Build();
    fa->GetSugarChip(1, 0, S(1, 0)->sceneObject()->position());
    EXPECT_EQ(fa->AddPowerup(Powerup::ColorBomb), nullptr);
    EXPECT_EQ(CountChips("Stone"), 1);
}

TEST_F(PowerupTest, RandomPowerupTurnsAnOrdinaryChip) {
    Board(3, 1);
    ChipCode(0, 0, 9);
    ChipCode(1, 0, 2);
    ChipCode(2, 0, 9);
    Build();
    Settle();
    Chip* made = fa->AddPowerup(Powerup::CrossBomb);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ChipAt(1, 0), made);
    EXPECT_EQ(made->chipType, "CrossBomb");
    EXPECT_EQ(made->id, session->colorMask[1]);
    EXPECT_EQ(CountChips("Stone"), 2);
    EXPECT_EQ(CountChips("Chip_"), 0);
}

TEST_F(PowerupTest, RandomPowerupSkipsChipsBeingMatched) {
    for (int i = 0; i < 10; ++i) {
        host::Random::InitState(900 + static_cast<std::uint64_t>(i));
        Board(2, 1);
        ChipCode(0, 0, 1);
        ChipCode(1, 0, 2);
        Build();
        SimpleChip* matched = ChipAt(0, 0)->GetBehaviour<SimpleChip>();
        matched->SetMatching(true);
        Chip* made = fa->AddPowerup(Powerup::SimpleBomb);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ChipAt(1, 0), made);
        // Bombs are no ordinary chips: only the matched chip is left, and the draw gives up.
        EXPECT_EQ(fa->AddPowerup(Powerup::SimpleBomb), nullptr);
        matched->SetMatching(false);
    }
}

// Popped chips fly off the board for a while after leaving their cells; the draw passes them
// by, so every call turns a chip that still stands in a cell.
TEST_F(PowerupTest, RandomPowerupNeverDrawsAChipThatHasLeftItsCell) {
    Board(8, 1);
    for (int x = 0; x < 8; ++x) {
        ChipCode(x, 0, 1 + x % 2);
        Generator(x, 0, false);
    }
    Build();
    ASSERT_TRUE(Settle());
    for (int x = 0; x < 6; ++x) ChipAt(x, 0)->DestroyChip();
    StepSeconds(0.2);  // past the pop's pause: out of their cells, still falling away
    ASSERT_EQ(ChipAt(0, 0), nullptr);
    ASSERT_EQ(CountChips("Chip_"), 8);
    for (int i = 0; i < 2; ++i) {
        Chip* made = fa->AddPowerup(Powerup::SimpleBomb);
        ASSERT_NE(made, nullptr) << "call " << i;
        EXPECT_NE(made->parentSlot.Get(), nullptr);
    }
    EXPECT_EQ(ChipAt(6, 0)->chipType, "SimpleBomb");
    EXPECT_EQ(ChipAt(7, 0)->chipType, "SimpleBomb");
    // Only flying chips are left: nothing to turn.
    EXPECT_EQ(fa->AddPowerup(Powerup::SimpleBomb), nullptr);
}

TEST_F(PowerupTest, ReplacingAFlyingChipKeepsTheGravityCount) {
    Board(2, 2);
    Build();
    EXPECT_EQ(session->gravity, 4);
    fa->AddPowerup(0, 0, Powerup::ColorBomb);
    EXPECT_EQ(session->gravity, 4);  // one flying chip out, one new flying chip in
    ASSERT_TRUE(Settle());
    EXPECT_EQ(session->gravity, 0);
}

TEST_F(PowerupTest, ExplicitPowerupOnAHoleOrOutsideMakesNothing) {
    Board(2, 1);
    Hole(1, 0);
    Build();
    EXPECT_EQ(fa->AddPowerup(1, 0, Powerup::CrossBomb), nullptr);
    EXPECT_EQ(fa->AddPowerup(-1, 0, Powerup::CrossBomb), nullptr);
    EXPECT_EQ(fa->GetNewSimpleChip(5, 5, host::Vector3(), 0), nullptr);
    EXPECT_EQ(fa->GetNewSimpleChip(0, 0, host::Vector3(), 6), nullptr);
}

}  // namespace
