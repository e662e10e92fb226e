#include <gtest/gtest.h>

#include <string>

#include "../support/session_fixture.h"

using host::Vector3;
using session_test::SessionFixture;

namespace {

class ChipKindsTest : public SessionFixture {};

struct KindNameCase {
    const char* templateKey;
    const char* chipType;
};

TEST_F(ChipKindsTest, EachKindNamesItsChip) {
    Draw({"0"}, true);
    EXPECT_EQ(ChipAt(0, 0)->chipType, "SimpleChip");
    const KindNameCase cases[] = {
        {"Stone", "SimpleChip"},         {"Sugar", "SugarChip"},         {"SimpleBombRed", "SimpleBomb"},
        {"CrossBombRed", "CrossBomb"}, {"ColorBombRed", "ColorBomb"},
    };
    for (const auto& c : cases) {
        Chip* chip = content->GetItem<Chip>(c.templateKey);
        ASSERT_NE(chip, nullptr) << c.templateKey;
        EXPECT_EQ(chip->chipType, c.chipType) << c.templateKey;
    }
}

// The pop holds `matching` for 0.1 s, then frees the cell and flies the chip off the screen,
// where its object goes.
TEST_F(ChipKindsTest, APlainChipPopsAfterAShortPause) {
    Draw({"0"}, true);
    host::Ref<Chip> chip = ChipAt(0, 0);
    chip->DestroyChip();
    EXPECT_EQ(session->matching, 1);
    Step(5);
    EXPECT_EQ(session->matching, 1);
    EXPECT_EQ(ChipAt(0, 0), chip.Get());
    Step();  // 0.1 s
    EXPECT_EQ(session->matching, 0);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(chip->parentSlot.Get(), nullptr);
    const float y = chip->sceneObject()->position().y;
    Step(5);
    ASSERT_NE(chip.Get(), nullptr);
    EXPECT_LT(chip->sceneObject()->position().y, y + 2);
    for (int i = 0; i < 600 && chip; ++i) Step();
    EXPECT_EQ(chip.Get(), nullptr);
    EXPECT_EQ(session->gravity, 0);
}

TEST_F(ChipKindsTest, APoppedChipKeepsItsKnockBack) {
    Draw({"0"}, true);
    Chip* chip = ChipAt(0, 0);
    SimpleChip* kind = chip->GetBehaviour<SimpleChip>();
    chip->DestroyChip();
    chip->Knock({10, 0, 0});
    Step(6);
    ASSERT_EQ(session->matching, 0);
    EXPECT_GE(kind->impuls.x, 7.0f);  // a random sideways speed in [-3, 3] plus the knock
    EXPECT_LE(kind->impuls.x, 13.0f);
    EXPECT_EQ(chip->impulse, Vector3::Zero());
}

TEST_F(ChipKindsTest, APlainChipBelowTheScreenGoesRightAfterThePause) {
    Draw({"0"}, true);
    host::Ref<Chip> chip = ChipAt(0, 0);
    chip->sceneObject()->SetPosition({0, -12, 0});
    chip->DestroyChip();
    Step(6);
    EXPECT_EQ(chip.Get(), nullptr);
}

// Destroyed in the middle of its pause, the kind gives back its share of `matching`.
TEST_F(ChipKindsTest, AnInterruptedPopGivesMatchingBack) {
    Draw({"0"}, true);
    Chip* chip = ChipAt(0, 0);
    chip->DestroyChip();
    ASSERT_EQ(session->matching, 1);
    host::SceneObject::Destroy(chip->sceneObject());
    Step();
    EXPECT_EQ(session->matching, 0);
}

// A share taken before the session was reset is not taken off the new session's count.
TEST_F(ChipKindsTest, SharesFromBeforeAResetAreNotGivenBackAfterIt) {
    Draw({"0"}, true);
    Chip* chip = ChipAt(0, 0);
    chip->DestroyChip();
    ASSERT_EQ(session->matching, 1);
    SessionAssistant::Reset();
    EXPECT_EQ(session->matching, 0);
    host::SceneObject::Destroy(chip->sceneObject());
    Step();
    EXPECT_EQ(session->matching, 0);
}

// The stone shrinks and leaves its crumble where it stood when the pause ended.
TEST_F(ChipKindsTest, AStoneLeavesACrumble) {
    Draw({"S"}, true);
    host::Ref<Chip> stone = ChipAt(0, 0);
    const Vector3 at = stone->sceneObject()->position();
    stone->DestroyChip();
    EXPECT_EQ(session->matching, 1);
    EXPECT_EQ(host::SceneObject::Find("StoneCrush"), nullptr);
    Step(6);
    EXPECT_EQ(session->matching, 0);
    host::SceneObject* crumble = host::SceneObject::Find("StoneCrush");
    ASSERT_NE(crumble, nullptr);
    EXPECT_EQ(crumble->position(), at);
    Step();
    EXPECT_EQ(stone.Get(), nullptr);
}

class SugarDropTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        extra = [](LevelProfile& p) {
            p.target = FieldTarget::SugarDrop;
            p.sugarDrop[LevelProfile::Index(0, p.height - 1)] = true;
        };
    }
};

// Resting on an exit, the drop counts once and pops after its longer pause.
TEST_F(SugarDropTest, ADropOnAnExitIsCollectedOnce) {
    session->targetSugarDropsCount = 3;
    Draw({".", "U"}, true);  // the drop arrives in this frame and is collected at once
    host::Ref<Chip> drop = ChipAt(0, 0);
    ASSERT_TRUE(S(0, 0)->sugarDropSlot);
    EXPECT_TRUE(drop->destroing);
    EXPECT_EQ(session->targetSugarDropsCount, 2);
    Step(11);
    EXPECT_EQ(session->matching, 1);
    EXPECT_EQ(ChipAt(0, 0), drop.Get());
    Step();  // 0.2 s
    EXPECT_EQ(session->matching, 0);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    Step(200);
    EXPECT_EQ(session->targetSugarDropsCount, 2);
    ASSERT_NE(drop.Get(), nullptr);  // its object stays below the board
    EXPECT_LE(drop->sceneObject()->position().y, -10);
}

TEST_F(SugarDropTest, ADropWaitsForTheSwapToEnd) {
    session->targetSugarDropsCount = 1;
    animation->swaping = true;
    Draw({".", "U"}, true);
    Step(3);
    EXPECT_FALSE(ChipAt(0, 0)->destroing);
    EXPECT_EQ(session->targetSugarDropsCount, 1);
    animation->swaping = false;
    Step();
    EXPECT_EQ(session->targetSugarDropsCount, 0);
}

TEST_F(SugarDropTest, ADropOnAnOrdinaryCellOrInFlightIsLeftAlone) {
    Draw({"U", "_"}, true);
    session->targetSugarDropsCount = 1;
    Chip* drop = ChipAt(0, 1);
    Step(3);
    EXPECT_FALSE(drop->destroing);
    drop->DestroyChip();  // bombs pass it by
    EXPECT_FALSE(drop->destroing);
    S(0, 0)->SetChip(drop);  // on its way to the exit
    Step();
    ASSERT_TRUE(drop->move);
    EXPECT_FALSE(drop->destroing);
    EXPECT_EQ(session->targetSugarDropsCount, 1);
}

struct BombCase {
    const char* key;
};

class BombTest : public SessionFixture, public ::testing::WithParamInterface<BombCase> {};

// Made in this event, a bomb refuses to go and stays on the board; from the next event on it goes.
TEST_P(BombTest, ABombSurvivesTheEventOfItsBirth) {
    Draw({"."}, true);
    Chip* bomb = content->GetItem<Chip>(GetParam().key);
    S(0, 0)->SetChip(bomb);
    Step();
    bomb->DestroyChip();
    EXPECT_FALSE(bomb->destroing);
    EXPECT_EQ(session->matching, 0);
    EXPECT_EQ(ChipAt(0, 0), bomb);

    session->EventCounter();
    bomb->DestroyChip();
    EXPECT_TRUE(bomb->destroing);
    EXPECT_EQ(session->matching, 1);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BombTest,
                         ::testing::Values(BombCase{"SimpleBombBlue"}, BombCase{"CrossBombBlue"},
                                           BombCase{"ColorBombBlue"}),
                         [](const ::testing::TestParamInfo<BombCase>& p) { return std::string(p.param.key); });

}  // namespace
