#include <gtest/gtest.h>

#include "core/level_directory.h"
#include "host/settings_store.h"
#include "tools/window_game.h"

namespace {

// With no level map, the window starts where the player left off.
TEST(FirstUnfinishedLevelTest, PicksTheLowestLevelNotCompleted) {
    host::SettingsStore::UseMemory();
    LevelDirectory::Clear();
    EXPECT_EQ(FirstUnfinishedLevel(), 0);  // no levels at all

    LevelDirectory::Install({1, 2, 3}, [](int) { return true; });
    EXPECT_EQ(FirstUnfinishedLevel(), 1);
    host::SettingsStore::SetInt("Complete_1", 1);
    host::SettingsStore::SetInt("Complete_3", 1);
    EXPECT_EQ(FirstUnfinishedLevel(), 2);  // a gap is filled first
    host::SettingsStore::SetInt("Complete_2", 1);
    EXPECT_EQ(FirstUnfinishedLevel(), 3);  // all done: the last level again

    LevelDirectory::Clear();
    host::SettingsStore::UseMemory();
}

}  // namespace
