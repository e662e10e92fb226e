/*
 * Steps an AudioAssistant through frames of a sixtieth of a second and checks which effects sound,
 * how pooled sources are taken and given back, and how music fades between tracks. Effects enter
 * through the static Shot, which holds a repeated name back for a short window, or through
 * PlaySound, which moves a source from inactiveAudio to activeAudio until its clip is over.
 * TakeSounded hands out the names that sounded since it was last called. Music is judged by the
 * source's clip, playing state and volume after a counted number of frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "audio/audio_assistant.h"
#include "host/audio.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"

namespace {

// A clip here is just a name and a length; the length decides how many frames a source stays busy.
host::AudioClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<const host::AudioClip>(name, seconds);
}

// An assistant on its own object with one short variant per effect name, a long clip for each
// music track and the two pool clips.
class AudioAssistantTest : public scene_test::HostFixture {
protected:
    AudioAssistantTest() : HostFixture(5) {}

    void SetUp() override {
        HostFixture::SetUp();
        host::AudioDevice::Install(nullptr);
    }

    AudioAssistant* Make(bool withSfx = true) {
        host::SceneObject* go = host::SceneObject::Create("AudioAssistant");
        // The object stays inactive until its sources and clips are in place, so the assistant
        // starts with all of them there.
        go->SetActive(false);
        go->AddBehaviour<host::AudioSource>()->loop = true;
        // Leaving out this second source silences the effects; the looping one above serves the
        // music.
        if (withSfx) go->AddBehaviour<host::AudioSource>();
        auto* a = go->AddBehaviour<AudioAssistant>();
        // Two variants leave a choice to make when ChipCrush sounds, which matters to the random
        // number test. Lists not filled here, such as the one for BombCrush, stay empty, and a
        // test relies on that.
        a->chipCrush = {Clip("crush1", 0.3f), Clip("crush2", 0.3f)};
        a->swapSuccess = {Clip("swap", 0.2f)};
        a->Sounds = {Clip("block crash", 0.5f), Clip("Weed1", 0.5f)};
        a->menuMusic = Clip("Menu", 30);
        a->fieldMusic = Clip("Field", 30);
        go->SetActive(true);
        return a;
    }

    host::FrameDriver driver;
};

TEST_F(AudioAssistantTest, AnEffectSoundsOncePerMixingWindow) {
    AudioAssistant* a = Make();
    driver.Step();
    // Discards what sounded so far, so the check below sees this test's shots alone.
    a->TakeSounded();
    AudioAssistant::Shot("ChipCrush");
    AudioAssistant::Shot("ChipCrush");
    AudioAssistant::Shot("ChipCrush");
    AudioAssistant::Shot("SwapSuccess");  // another name is not held back
    EXPECT_EQ(a->TakeSounded(), (std::vector<std::string>{"ChipCrush", "SwapSuccess"}));
    // One frame is about 0.017 s, inside the window; the six further frames below bring the time
    // since the first shot to about 0.117 s, well past it.
    driver.StepFrames(1);
    AudioAssistant::Shot("ChipCrush");
    EXPECT_TRUE(a->TakeSounded().empty()) << "still inside the 0.05 s window";
    driver.StepFrames(6);  // 0.1 s later
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(a->TakeSounded(), (std::vector<std::string>{"ChipCrush"}));
}

TEST_F(AudioAssistantTest, EffectsNeverDrawFromTheGamesRandomNumbers) {
    AudioAssistant* a = Make();
    host::Random::InitState(9);
    const std::uint32_t expected = host::Random::NextUInt();
    // Seeding again with 9 makes the next number equal `expected` only if the two shots drew
    // nothing in between. The size check makes sure that both really sounded.
    host::Random::InitState(9);
    AudioAssistant::Shot("ChipCrush");
    AudioAssistant::Shot("SwapSuccess");
    EXPECT_EQ(a->TakeSounded().size(), 2u);
    EXPECT_EQ(host::Random::NextUInt(), expected);
}

TEST_F(AudioAssistantTest, UnknownNamesAndEmptyVariantListsStaySilent) {
    AudioAssistant* a = Make();
    AudioAssistant::Shot("NoSuchEffect");
    AudioAssistant::Shot("BombCrush");  // a known name without clips
    EXPECT_TRUE(a->TakeSounded().empty());
    // A shot that stayed silent must leave no name behind, since a name in this static buffer is
    // held back.
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
}

TEST_F(AudioAssistantTest, SoundOffSilencesEffectsAndKeepsTheMixingBufferEmpty) {
    AudioAssistant* a = Make();
    host::SettingsStore::SetInt("sound", 0);
    AudioAssistant::Shot("ChipCrush");
    a->PlaySound("block crash", 1);
    EXPECT_TRUE(a->TakeSounded().empty());
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
    EXPECT_TRUE(a->activeAudio.empty());
    host::SettingsStore::SetInt("sound", 1);
    // No frame passes since the silenced shot, so had that one entered the mixing buffer, this one
    // would be held back.
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(a->TakeSounded(), (std::vector<std::string>{"ChipCrush"}));
}

// Where nothing is played to anyone (the simulator), no effect sounds and no music starts:
// no name is held back, no pool source is taken and the music keeps the clip it has.
TEST_F(AudioAssistantTest, WhereNothingIsPlayedToAnyoneNothingSounds) {
    // The flag is shared by the whole scene system, so a destructor lowers it however the test is
    // left, and later tests are not silenced.
    struct Unseen {
        Unseen() { host::Scene::SetUnseen(true); }
        ~Unseen() { host::Scene::SetUnseen(false); }
    } unseen;
    AudioAssistant* a = Make();
    driver.Step();
    AudioAssistant::Shot("ChipCrush");
    a->PlaySound("block crash", 1);
    a->PlayMusic("Field");
    driver.StepFrames(150);
    EXPECT_TRUE(a->TakeSounded().empty());
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
    EXPECT_TRUE(a->activeAudio.empty());
    // The 150 frames are 2.5 s, longer than a change of track takes, so a pending one would have
    // shown by now.
    EXPECT_NE(a->music->clip, a->fieldMusic);
}

TEST_F(AudioAssistantTest, ThePoolPlaysAtMostItsSizeAtOnceAndRecyclesFinishedSources) {
    AudioAssistant* a = Make();
    ASSERT_EQ(a->inactiveAudio.size(), 10u);
    // Pool sounds are not held back by name: ten requests for one clip in the same frame all
    // sound, and the pool's size is what stops the eleventh.
    for (int i = 0; i < 11; ++i) a->PlaySound("block crash", 1.5f);
    EXPECT_EQ(a->TakeSounded().size(), 10u) << "the eleventh request finds no free source";
    EXPECT_TRUE(a->inactiveAudio.empty());
    // The clip lasts 0.5 s; at pitch 1.5 a third of a second.
    driver.StepFrames(25);
    // 25 frames are about 0.42 s: past the 0.33 s the clip lasts at pitch 1.5, but short of its
    // plain 0.5 s, so a pitch left out of the reckoning would fail here.
    EXPECT_EQ(a->inactiveAudio.size(), 10u);
    EXPECT_TRUE(a->activeAudio.empty());
}

TEST_F(AudioAssistantTest, ASoundAfterALongSilenceStillComesBackToThePool) {
    AudioAssistant* a = Make();
    driver.StepFrames(120);  // nothing sounded for two seconds
    a->PlaySound("block crash", 1);
    ASSERT_EQ(a->activeAudio.size(), 1u);
    // 40 frames are about 0.67 s, enough for the 0.5 s clip to end.
    driver.StepFrames(40);
    EXPECT_TRUE(a->activeAudio.empty());
    EXPECT_EQ(a->inactiveAudio.size(), 10u);
}

TEST_F(AudioAssistantTest, AMissingPoolClipTakesASourceThatComesBackNextFrame) {
    AudioAssistant* a = Make();
    // A source leaves the pool even though no clip is found. With nothing to play it counts as
    // finished, and the next frame gives it back.
    a->PlaySound("no such clip", 1);
    EXPECT_TRUE(a->TakeSounded().empty());
    EXPECT_EQ(a->activeAudio.size(), 1u);
    driver.Step();
    EXPECT_EQ(a->inactiveAudio.size(), 10u);
}

TEST_F(AudioAssistantTest, MusicFadesOutForASecondThenTheNewTrackFadesIn) {
    AudioAssistant* a = Make();
    driver.Step();
    a->PlayMusic("Menu");
    driver.StepFrames(70);  // no clip before: straight to the fade-in
    ASSERT_EQ(a->music->clip, a->menuMusic);
    EXPECT_TRUE(a->music->isPlaying());
    EXPECT_FLOAT_EQ(a->music->volume(), 1);

    a->PlayMusic("Field");
    driver.StepFrames(30);
    EXPECT_EQ(a->music->clip, a->menuMusic);
    // Half a second into a one second fade the volume is about 0.5. A frame changes it by about
    // 0.017, so the tolerance allows for roughly one frame either way.
    EXPECT_NEAR(a->music->volume(), 0.5f, 0.03f);
    driver.StepFrames(40);  // 1.17 s: the board track has begun to fade in
    EXPECT_EQ(a->music->clip, a->fieldMusic);
    EXPECT_TRUE(a->music->isPlaying());
    // The new track is about ten frames into its fade-in, so its volume is still low; a jump
    // straight to full volume would fail here.
    EXPECT_LT(a->music->volume(), 0.5f);
    driver.StepFrames(70);
    EXPECT_FLOAT_EQ(a->music->volume(), 1);
}

TEST_F(AudioAssistantTest, OtherTrackNamesChangeNothing) {
    AudioAssistant* a = Make();
    driver.Step();
    a->PlayMusic("Shop");
    driver.StepFrames(10);
    // Make() gives the music source no clip, so null means that the unknown name picked no track.
    EXPECT_EQ(a->music->clip, nullptr);
    EXPECT_FALSE(a->music->isPlaying());
}

TEST_F(AudioAssistantTest, MusicSwitchedOffDuringAFadeStaysOffAndComesBackAudible) {
    AudioAssistant* a = Make();
    driver.Step();
    a->PlayMusic("Menu");
    driver.StepFrames(20);
    a->SetMusic(false);
    EXPECT_FALSE(a->music->isPlaying());
    // With the 20 frames before, this makes about 1.67 s, past the end of the fade-in. A fade that
    // ignored the switch would have left the volume at 1.
    driver.StepFrames(80);  // the fade runs on silently
    EXPECT_FALSE(a->music->isPlaying());
    EXPECT_FLOAT_EQ(a->music->volume(), 0);
    a->SetMusic(true);
    // No frame is stepped after switching on, so playing and full volume must both be back within
    // the call itself.
    EXPECT_TRUE(a->music->isPlaying());
    EXPECT_FLOAT_EQ(a->music->volume(), 1);
}

TEST_F(AudioAssistantTest, MusicOffInTheSettingsKeepsTheTrackStopped) {
    host::SettingsStore::SetInt("music", 0);
    AudioAssistant* a = Make();
    driver.Step();  // the first frame applies the setting
    a->PlayMusic("Field");
    driver.StepFrames(150);
    // The track still changes while music is off; just its playing is held back.
    EXPECT_EQ(a->music->clip, a->fieldMusic);
    EXPECT_FALSE(a->music->isPlaying());
}

TEST_F(AudioAssistantTest, WithoutAnEffectsSourceNothingSounds) {
    AudioAssistant* a = Make(false);
    // ChipCrush has clips, so the missing effects source is what keeps it silent, and Shot has to
    // cope with that.
    AudioAssistant::Shot("ChipCrush");
    EXPECT_TRUE(a->TakeSounded().empty());
}

}  // namespace
