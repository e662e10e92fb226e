/*
 * Checks what SoundBank::Fill puts into an AudioAssistant, with and without a device that somebody
 * hears. Each test begins with no device installed; Filled makes a fresh assistant and fills it,
 * and AllClips flattens its lists so that two fills can be compared index by index. The device has
 * to be installed before Filled is called, because the fill decides then whether clips get
 * samples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/scene_fixture.h"
#include "audio/audio_assistant.h"
#include "audio/sound_bank.h"
#include "host/audio.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"

namespace {

// A device somebody hears: the bank then fills its clips with samples.
class HeardDevice final : public host::AudioDevice {
public:
    // Nothing is played; the device only has to be installed for the bank to synthesise. The voice
    // is non-zero, as for a sound that started.
    Voice Play(const host::AudioClipPtr&, float, float, bool) override { return 1; }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    void SetPitch(Voice, float) override {}
    bool IsPlaying(Voice) const override { return false; }
};

// The order is fixed, so equal indices mean the same sound in two results. A clip list added to
// AudioAssistant must be added here too, or these tests pass it by.
std::vector<host::AudioClipPtr> AllClips(const AudioAssistant& a) {
    std::vector<host::AudioClipPtr> all;
    for (const AudioAssistant::Clips* c :
         {&a.chipHit, &a.chipCrush, &a.bombCrush, &a.crossBombCrush, &a.colorBombCrush, &a.swapSuccess, &a.swapFailed,
          &a.createBomb, &a.createCrossBomb, &a.createColorBomb, &a.timeWarrning, &a.youWin, &a.youLose, &a.buy,
          &a.Sounds}) {
        all.insert(all.end(), c->begin(), c->end());
    }
    // The two tracks are single pointers, pushed even when null so that the callers' assertions
    // notice a missing one.
    all.push_back(a.menuMusic);
    all.push_back(a.fieldMusic);
    return all;
}

class SoundBankTest : public scene_test::HostFixture {
protected:
    SoundBankTest() : HostFixture(3) {}

    void SetUp() override {
        HostFixture::SetUp();
        host::AudioDevice::Install(nullptr);
    }
    void TearDown() override {
        HostFixture::TearDown();
        host::AudioDevice::Install(nullptr);
    }

    AudioAssistant* Filled() {
        host::SceneObject* go = host::SceneObject::Create("AudioAssistant");
        go->SetActive(false);
        auto* a = go->AddBehaviour<AudioAssistant>();
        SoundBank::Fill(*a);
        return a;
    }
};

// A headless run must wait on exactly the sounds the game waits on: with nobody listening
// the clips carry no samples, but every length matches the synthesised clip's.
TEST_F(SoundBankTest, SilentAndHeardClipsHaveTheSameNamesAndLengths) {
    // Filled before HeardDevice goes in, so this set is the silent one. The shared pointers keep
    // its clips alive during the second fill.
    const std::vector<host::AudioClipPtr> silent = AllClips(*Filled());
    host::AudioDevice::Install(std::make_unique<HeardDevice>());
    const std::vector<host::AudioClipPtr> heard = AllClips(*Filled());
    ASSERT_EQ(silent.size(), heard.size());
    for (std::size_t i = 0; i < silent.size(); ++i) {
        ASSERT_TRUE(silent[i] && heard[i]);
        SCOPED_TRACE(heard[i]->name);
        EXPECT_EQ(silent[i]->name, heard[i]->name);
        EXPECT_TRUE(silent[i]->samples.empty());
        EXPECT_FALSE(heard[i]->samples.empty());
        // The small tolerance leaves room for lengths rounded to whole samples.
        EXPECT_NEAR(silent[i]->length, heard[i]->length, 1e-4f);
    }
}

TEST_F(SoundBankTest, EveryNameHasItsClipsAndThePoolClipsAreThere) {
    AudioAssistant* a = Filled();
    EXPECT_EQ(a->chipHit.size(), 3u);
    EXPECT_EQ(a->chipCrush.size(), 3u);
    for (const host::AudioClipPtr& c : AllClips(*a)) {
        ASSERT_TRUE(c);
        EXPECT_GT(c->length, 0.05f) << c->name;
    }
    // An assertion rather than an expectation, since the next lines index both entries.
    ASSERT_EQ(a->Sounds.size(), 2u);
    EXPECT_EQ(a->Sounds[0]->name, "block crash");
    EXPECT_EQ(a->Sounds[1]->name, "Weed1");
    EXPECT_EQ(a->menuMusic->name, "Menu");
    EXPECT_EQ(a->fieldMusic->name, "Field");
}

}  // namespace
