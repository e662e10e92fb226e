/*
 * Builds the whole game scene without a window and plays it frame by frame through
 * host::FrameDriver. A test loads a level with Start, steps until the board settles, and then
 * looks at the controllers through their static main pointers or at single chips by cell. Because
 * those pointers and the host's clock, settings and random numbers are global, the fixture resets
 * them before building the scene. The authored level used throughout holds known matches, so
 * scores and chip counts can be worked out in advance. The last tests repeat part of this with
 * calmer motion switched on.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_assistant.h"
#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "core/level_file.h"
#include "core/level_profile.h"
#include "debug/debug_panel.h"
#include "game/game_scene.h"
#include "host/animation.h"
#include "host/animation_clips.h"
#include "host/audio.h"
#include "host/camera.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/particle_system.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/sprite.h"
#include "host/sprite_renderer.h"
#include "host/clock.h"
#include "input/animation_assistant.h"
#include "input/control_assistant.h"
#include "session/session_assistant.h"
#include "tools/run_dump.h"
#include "ui/field_camera.h"
#include "ui/c_panel.h"
#include "ui/ui_server.h"
#include "ui/ui_strings.h"

namespace {

using Cell = std::pair<int, int>;

class GameSceneTest : public ::testing::Test {
protected:
    // The order matters: the old scene and the host's state are cleared first, then the scene is
    // built, and one step lets its controllers take their places. The fixed seed makes random
    // choices repeat from run to run, and the memory store keeps the tests away from saved
    // settings.
    void SetUp() override {
        host::Scene::Clear();
        host::Clock::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(7);
        host::Input::Reset();
        host::Screen::Reset();
        host::AudioDevice::Install(nullptr);
        DebugPanel::Reset();
        BuildGameScene();
        driver.Step();
    }
    void TearDown() override {
        host::Scene::Clear();
        // The profile pointer is global and would otherwise carry this test's level into the next
        // one.
        LevelProfile::main = nullptr;
    }

    void Start(const std::string& file) {
        LevelFileResult level = LoadLevelFile(std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/" + file);
        ASSERT_TRUE(level.Ok());
        // Must be set before StartCurrentLevel, which takes no argument and so has to find its
        // level here.
        LevelProfile::main = level.profile;
        // The title page comes in first; a page change waits for its clip.
        driver.StepUntil([] { return CPanel::uiAnimation == 0; }, 5);
        StartCurrentLevel();
    }

    // Steps until the board has been quiet for more than `seconds`; false after a minute.
    bool WaitQuiet(double seconds = 1) {
        // Adds up the real time of consecutive quiet frames; one busy frame sets it back to 0.
        // With a limit of 1 second, 0.9 seconds of quiet followed by a single busy frame starts
        // the count over. That keeps a short gap between two falls from passing for the end.
        double quiet = 0;
        return driver.StepUntil(
            [&] {
                quiet = SessionAssistant::main->CanIWait() ? quiet + host::Clock::realFrameTime() : 0;
                return quiet > seconds;
            },
            60);
    }

    // Gives nullptr both where the board has no slot and where the slot is empty, so callers
    // cannot tell the two apart.
    static Chip* ChipAt(Cell c) {
        Slot* s = FieldAssistant::main->GetSlot(c.first, c.second);
        return s ? s->GetChip() : nullptr;
    }

    host::FrameDriver driver;
};

TEST_F(GameSceneTest, EveryControllerIsInPlaceAfterTheFirstFrame) {
    EXPECT_NE(SessionAssistant::main, nullptr);
    EXPECT_NE(FieldAssistant::main, nullptr);
    ASSERT_NE(ContentAssistant::main, nullptr);
    EXPECT_NE(AnimationAssistant::main, nullptr);
    ASSERT_NE(ControlAssistant::main, nullptr);
    ASSERT_NE(AudioAssistant::main, nullptr);
    ASSERT_NE(UIServer::main, nullptr);
    ASSERT_NE(FieldCamera::main, nullptr);
    // Input must be read through the camera that draws, or touches would land on the wrong cells.
    EXPECT_EQ(ControlAssistant::main->controlCamera.Get(), host::Camera::current);
    EXPECT_EQ(host::Camera::current->sceneObject(), FieldCamera::main->sceneObject());
    EXPECT_EQ(UIServer::main->currentPage, "MainMenu");
    EXPECT_NE(ContentAssistant::main->content.count("SlotEmpty"), 0u);
    ASSERT_TRUE(AudioAssistant::main->music);
    // Music and effects are expected to have separate sources.
    EXPECT_NE(AudioAssistant::main->sfx.Get(), AudioAssistant::main->music.Get());
    for (const auto& [name, variants] : AudioAssistant::data) EXPECT_FALSE(variants.empty()) << name;
    // The interface is the game's too: every page's panels, their texts.
    for (const char* panel : {"MainMenu", "LevelList", "LevelSelectPopup", "FieldHud", "Pause", "Settings", "YouWin",
                              "LastYouWin", "YouLose", "NoMoreMoves"})
        EXPECT_EQ(UIServer::main->dPanels.count(panel), 1u) << panel;
    EXPECT_TRUE(UiStrings::Has("result.win"));
}

TEST_F(GameSceneTest, StartingALevelBuildsTheBoardShowsTheFieldAndZoomsIn) {
    Start("authored_matches.json");
    EXPECT_EQ(UIServer::main->currentPage, "Field");
    EXPECT_TRUE(SessionAssistant::main->isPlaying);
    EXPECT_EQ(FieldAssistant::width(), 9);
    // The camera is checked after 60 frames and the music after 130, as the change of track takes
    // longer than the zoom.
    driver.StepFrames(60);
    EXPECT_EQ(FieldCamera::main->sceneObject()->position(), FieldCamera::boardView);
    driver.StepFrames(70);  // the menu track has faded out and the board's is coming in
    EXPECT_EQ(AudioAssistant::main->music->clip, AudioAssistant::main->fieldMusic);
}

// The authored level holds four matches from the start. The first pass of the resolution
// scores them by the table and makes each power-up where the match's last chip to land stood.
TEST_F(GameSceneTest, AuthoredMatchesResolveByTheScoringTableAndPlaceTheirPowerups) {
    Start("authored_matches.json");
    struct Match {
        // Colour as the level file numbers it, from 1; the session's colorMask turns it into the
        // id that chips carry.
        int code;
        std::vector<Cell> cells;  // board coordinates (the file writes rows top first)
        std::string powerup;
    };
    // One match of each shape: three in a row leaves nothing, four a SimpleBomb, five in a line a
    // ColorBomb, and five round a corner a CrossBomb.
    const std::vector<Match> matches{
        {1, {{0, 0}, {1, 0}, {2, 0}}, ""},
        {2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, "SimpleBomb"},
        {3, {{8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6}}, "ColorBomb"},
        {4, {{0, 7}, {1, 7}, {2, 7}, {0, 6}, {0, 5}}, "CrossBomb"},
    };
    SessionAssistant& session = *SessionAssistant::main;
    // eventCount moves on when the matches are resolved, so a change from this value marks the
    // frame to examine.
    const int built = session.eventCount;
    // Matched chips may be gone after the resolving frame, so their movementID is noted before
    // every step. When the loop ends, the map holds the values from just before the resolution.
    std::map<Cell, int> stamps;
    while (session.eventCount == built) {
        for (const Match& m : matches)
            for (Cell c : m.cells)
                if (Chip* chip = ChipAt(c)) stamps[c] = chip->movementID;
        driver.Step();
        // The clock was reset in SetUp, so this limits the wait to 10 seconds instead of looping
        // without end.
        ASSERT_LT(host::Clock::realTime(), 10.0) << "the matches were never resolved";
    }
    // Every match was resolved within that one frame.
    EXPECT_EQ(session.score, 9 + 20 + 40 + 40);
    for (const Match& m : matches) {
        const int colour = session.colorMask[static_cast<std::size_t>(m.code - 1)];
        // Finds the cell whose chip has the highest movementID, the last to land. The comparison
        // is strict, so on a tie the cell listed first is kept.
        Cell last = m.cells.front();
        for (Cell c : m.cells)
            if (stamps[c] > stamps[last]) last = c;
        for (Cell c : m.cells) {
            Chip* chip = ChipAt(c);
            if (c == last && !m.powerup.empty()) {
                ASSERT_NE(chip, nullptr) << m.powerup << " missing in (" << c.first << ", " << c.second << ")";
                EXPECT_EQ(ChipKindName(*chip), m.powerup);
                EXPECT_EQ(chip->id, colour);
            } else if (chip) {
                // A matched cell may be empty already or still hold its chip while that plays out
                // its end; a chip that is there must at least be marked as going.
                EXPECT_TRUE(chip->destroing) << "a matched chip in (" << c.first << ", " << c.second << ") survived";
            }
        }
    }

    ASSERT_TRUE(WaitQuiet());
    // These three counters must be back at 0 once the board rests; one left above it would mean
    // that some activity began and was not closed.
    EXPECT_EQ(session.animate, 0);
    EXPECT_EQ(session.matching, 0);
    EXPECT_EQ(session.gravity, 0);
    std::map<std::string, int> kinds;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Chip* chip = ChipAt({x, y});
            ASSERT_NE(chip, nullptr) << "the generators left (" << x << ", " << y << ") empty";
            ++kinds[ChipKindName(*chip)];
        }
    EXPECT_EQ(kinds["SimpleBomb"], 1);
    EXPECT_EQ(kinds["CrossBomb"], 1);
    EXPECT_EQ(kinds["ColorBomb"], 1);
    // The four matches cover 3 + 4 + 5 + 5 = 17 cells. Three of them now hold power-ups, and the
    // other 14 are refilled from the generators.
    EXPECT_EQ(kinds["StoneChip"], 14) << "the generators of this level drop stones only";
}

TEST_F(GameSceneTest, TheDumpListsEveryCellOnceInBoardOrder) {
    Start("authored_matches.json");
    ASSERT_TRUE(WaitQuiet());
    const auto dump = RunDump();
    EXPECT_EQ(dump["page"], "Field");
    const auto& cells = dump["board"]["cells"];
    // The board is 9 by 9 and x runs fastest, so cell (x, y) is entry x + 9 * y: entry 1 is (1, 0)
    // and entry 9 is (0, 1).
    ASSERT_EQ(cells.size(), 81u);
    EXPECT_EQ(cells[0]["x"], 0);
    EXPECT_EQ(cells[0]["y"], 0);
    EXPECT_EQ(cells[1]["x"], 1);
    EXPECT_EQ(cells[9]["y"], 1);
    EXPECT_FALSE(dump["sounds"].empty());
    // RunDump has a side effect: it hands over the sounds gathered so far and empties the list.
    // Calling it once more in passing would take them from the next reader.
    EXPECT_TRUE(RunDump()["sounds"].empty()) << "sounds are listed once, by the dump after them";
}

// The scene is the window's, drawn through the null renderer: every template has its look,
// its clips and (for the crush effects) one particle system that both draws and times it.
TEST_F(GameSceneTest, TemplatesCarryTheLooksOfTheWindow) {
    const auto& content = ContentAssistant::main->content;
    // Returns nullptr for an unknown key, so the ASSERT that follows can name the missing template
    // instead of the test crashing on it.
    auto templateOf = [&](const std::string& key) -> host::SceneObject* {
        auto it = content.find(key);
        return it == content.end() ? nullptr : it->second.Get();
    };
    for (const char* key : {"SimpleChipRed", "SimpleBombBlue", "CrossBombGreen", "ColorBombYellow", "Stone",
                            "SimpleSimpleMixEffect", "CrossColorMixEffect"}) {
        host::SceneObject* t = templateOf(key);
        ASSERT_NE(t, nullptr) << key;
        EXPECT_NE(t->GetBehaviour<host::SpriteRenderer>(), nullptr) << key;
        EXPECT_NE(t->GetBehaviour<host::Animation>(), nullptr) << key;
    }
    for (const char* clip : {"SimpleBump", "CrossBump", "ColorBump", "Minimizing", "Flashing", "ColorMix"})
        EXPECT_NE(host::AnimationClips::Find(clip), nullptr) << clip;
    EXPECT_NE(host::Sprite::Find("chip_red"), nullptr);
    for (const char* key : {"JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush", "StoneCrush"}) {
        host::SceneObject* t = templateOf(key);
        ASSERT_NE(t, nullptr) << key;
        const auto systems = t->GetBehaviours<host::ParticleSystem>();
        // Exactly one is wanted: with none the effect would show nothing, and with two the drawing
        // and the timing could come apart.
        ASSERT_EQ(systems.size(), 1u) << key;
        EXPECT_FALSE(systems[0]->texture.empty()) << key << " would burst without art";
    }
}

// A bomb that goes off stays on the board while its clip plays, as it does in the window.
TEST_F(GameSceneTest, ABombThatGoesOffLingersForItsClip) {
    Start("authored_matches.json");
    ASSERT_TRUE(WaitQuiet());
    // The bomb is the one left by the match of four, so the board has to settle before it can be
    // searched for.
    Chip* bomb = nullptr;
    for (int x = 0; x < 9 && !bomb; ++x)
        for (int y = 0; y < 9 && !bomb; ++y)
            if (Chip* chip = ChipAt({x, y}); chip && ChipKindName(*chip) == "SimpleBomb") bomb = chip;
    ASSERT_NE(bomb, nullptr);
    // The loop below watches the object through a Ref, which turns false once the object is
    // destroyed. The plain bomb pointer would be left dangling and must not be used after that.
    host::Ref<host::SceneObject> go = bomb->sceneObject();
    const double start = host::Clock::time();
    bomb->DestroyChip();
    while (go && host::Clock::time() - start < 5) driver.Step();
    // Tells the two ways out of the loop apart: the object went, or 5 seconds passed with it still
    // there.
    ASSERT_FALSE(go) << "the bomb never went";
    EXPECT_GE(host::Clock::time() - start, host::AnimationClips::Find("SimpleBump")->length);
}

// Events placed in a chip's clips hand over to another clip by name, on the board's copies.
TEST_F(GameSceneTest, AnEventInAChipClipHandsOverToTheClipItNames) {
    // A clip of 0.2 seconds whose event at 0.1 asks for Flashing. The event falls before the
    // clip's end, so the change must come from the event and not from the clip running out.
    host::AnimationClip opening;
    opening.name = "HandOverOpening";
    opening.length = 0.2f;
    opening.events.push_back({0.1f, "PlayAnimation", "Flashing"});
    // Added before the level starts, so the clip is already registered when the board's chips are
    // made.
    host::AnimationClips::Add(opening);
    Start("authored_matches.json");
    ASSERT_TRUE(WaitQuiet());
    // The settled board has all three kinds: ordinary chips outside the matches, the generators'
    // stones and the one SimpleBomb.
    for (const char* kind : {"SimpleChip", "StoneChip", "SimpleBomb"}) {
        Chip* chip = nullptr;
        for (int x = 0; x < 9 && !chip; ++x)
            for (int y = 0; y < 9 && !chip; ++y)
                if (Chip* c = ChipAt({x, y}); c && ChipKindName(*c) == kind) chip = c;
        ASSERT_NE(chip, nullptr) << kind;
        auto* clips = chip->GetBehaviour<host::Animation>();
        ASSERT_NE(clips, nullptr) << kind;
        ASSERT_TRUE(clips->Play("HandOverOpening"));
        driver.StepFrames(30);
        EXPECT_TRUE(clips->IsPlaying("Flashing")) << kind;
        EXPECT_FALSE(clips->IsPlaying("HandOverOpening")) << kind;
        clips->Stop();
    }
}

}  // namespace

// With calmer motion the hint glows without pulsing and a knocked chip is drawn at rest while
// its knock-back runs as always (the rules see the same motion).
namespace {

// The base SetUp has to run first, as it switches the settings to the memory store; a value set
// earlier would go to whatever store was in use before.
class CalmMotionSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        host::SettingsStore::SetInt("calmMotion", 1);
    }
};

TEST_F(CalmMotionSceneTest, TheHintGlowsSteadily) {
    Start("authored_matches.json");
    ASSERT_TRUE(WaitQuiet());
    Chip* chip = ChipAt({0, 0});
    ASSERT_NE(chip, nullptr);
    chip->Flashing(SessionAssistant::main->eventCount);
    auto* clips = chip->GetBehaviour<host::Animation>();
    // Checked on every one of the 60 frames, since a pulse could be back at scale 1 by the time a
    // single later check looked.
    for (int i = 0; i < 60; ++i) {
        driver.Step();
        EXPECT_FALSE(clips->IsPlaying("Flashing"));
        EXPECT_FLOAT_EQ(chip->sceneObject()->localScale().x, 1.0f) << "the chip does not pulse";
    }
    EXPECT_TRUE(clips->IsPlaying("SteadyHint"));
}

TEST_F(CalmMotionSceneTest, AKnockedChipIsDrawnAtRest) {
    Start("authored_matches.json");
    ASSERT_TRUE(WaitQuiet());
    Chip* chip = ChipAt({4, 4});
    ASSERT_NE(chip, nullptr);
    auto* art = chip->GetBehaviour<host::SpriteRenderer>();
    ASSERT_NE(art, nullptr);
    const host::Vector3 rest = chip->sceneObject()->position();
    chip->Knock({4, 2, 0});
    bool moved = false;
    // The first two frames run whatever chip->move says, to give the knock time to begin. After
    // that the loop follows the motion to its end, with 600 frames as the limit.
    for (int i = 0; i < 600 && (i < 2 || chip->move); ++i) {
        driver.Step();
        const host::Vector3 at = chip->sceneObject()->position();
        // Remembers whether the chip was away from rest at any point; by the end it is back, and
        // its final position would not show it.
        moved = moved || host::Vector3::Distance(at, rest) > 0.05f;
        // The drawing offset must cancel the displacement in the same frame: a chip moved by 0.1
        // to the right needs an offset of 0.1 to the left. An offset one frame late would show as
        // a jitter.
        EXPECT_LT(host::Vector3::Distance(at + art->drawOffset, rest), 1e-4f) << "frame " << i;
    }
    EXPECT_TRUE(moved) << "the knock-back itself still runs";
    // Once the motion is over the offset must be exactly zero, or the chip would go on being drawn
    // beside its cell.
    EXPECT_EQ(art->drawOffset, host::Vector3{});
}

}  // namespace
