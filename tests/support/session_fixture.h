#pragma once

// A small board for the session and chip tests: a catalogue with the real chip kinds, the session
// controller, the board builder and the swap animator, a board drawn as text, and frame stepping.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/block_interface.h"
#include "board/branch.h"
#include "board/content_assistant.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/jelly.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "board/wall.h"
#include "chips/chip.h"
#include "chips/color_bomb.h"
#include "chips/cross_bomb.h"
#include "chips/score_bubble.h"
#include "chips/simple_bomb.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "core/level_profile.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/task.h"
#include "host/time.h"
#include "input/animation_assistant.h"
#include "session/session_assistant.h"

namespace session_test {

inline const char* const kColorNames[6] = {"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host::Scene::Clear();
        host::Time::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(seed);

        profile = std::make_shared<LevelProfile>();
        LevelProfile::main = profile;
        session = host::GameObject::Create("Session")->AddComponent<SessionAssistant>();
        content = host::GameObject::Create("Content")->AddComponent<ContentAssistant>();
        fa = host::GameObject::Create("Field")->AddComponent<FieldAssistant>();
        animation = host::GameObject::Create("Animation")->AddComponent<AnimationAssistant>();
        RegisterTemplates();
    }

    void TearDown() override {
        host::Scene::Clear();
        LevelProfile::main = nullptr;
    }

    host::GameObject* Template(const std::string& name) {
        host::GameObject* t = host::GameObject::CreateTemplate(name);
        content->AddItem(t, "test");
        return t;
    }

    template <class Kind>
    void ChipTemplate(const std::string& name, int id, int powerId, bool destroyable = true) {
        host::GameObject* t = Template(name);
        Chip* c = t->AddComponent<Chip>();
        c->id = id;
        c->powerId = powerId;
        c->destroyable = destroyable;
        t->AddComponent<Kind>();
    }

    void RegisterTemplates() {
        host::GameObject* slot = Template("SlotEmpty");
        slot->AddComponent<Slot>()->gravity = true;
        slot->AddComponent<SlotForChip>();
        slot->AddComponent<SlotGravity>();
        Template("Jelly")->AddComponent<Jelly>()->sprites = {"jelly1", "jelly2", "jelly3"};
        Template("Branch")->AddComponent<Branch>();
        Template("Wall")->AddComponent<Wall>();
        for (const char* mark : {"SugarDrop", "ShineEffect", "JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush",
                                 "StoneCrush"})
            Template(mark);
        Template("ScoreBubble")->AddComponent<ScoreBubble>();
        for (int i = 0; i < 6; ++i) {
            const std::string color = kColorNames[i];
            ChipTemplate<SimpleChip>("SimpleChip" + color, i, 0);
            ChipTemplate<SimpleBomb>("SimpleBomb" + color, i, 1);
            ChipTemplate<CrossBomb>("CrossBomb" + color, i, 2);
            ChipTemplate<ColorBomb>("ColorBomb" + color, i, 3);
        }
        ChipTemplate<StoneChip>("Stone", -1, 0);
        ChipTemplate<SugarChip>("Sugar", -1, 0, false);
    }

    // A board drawn as text, top row first, one character per cell:
    //   0..5  a plain chip of that colour      a..f  an area bomb of colour 0..5
    //   .     a filler chip (colours 3..5 in a pattern that never lines up three)
    //   S     a stone     U  a sugar drop     _  an empty cell     #  a hole
    // No generators, no walls; chips are created resting on their cells and arrive in the frame
    // stepped here. A `frozen` board keeps every chip where it is drawn (see Freeze).
    void Draw(const std::vector<std::string>& rows, bool frozen = false) {
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows.front().size());
        profile->width = w;
        profile->height = h;
        profile->generator.fill(false);
        profile->sugarDrop.fill(false);
        profile->chip.fill(-1);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] == '#')
                    profile->slot[LevelProfile::Index(x, row)] = false;
        extra(*profile);
        fa->CreateField();
        for (int row = 0; row < h; ++row) {
            const int y = h - 1 - row;
            for (int x = 0; x < w; ++x) Put(x, y, rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]);
        }
        if (frozen) Freeze();
        Step();
    }

    // The chip of code `c` (see Draw) created resting in (x, y), in place of the chip there.
    Chip* Put(int x, int y, char c) {
        Slot* s = S(x, y);
        if (!s) return nullptr;
        if (Chip* old = s->GetChip()) {
            old->ParentRemove();
            host::GameObject::DestroyImmediate(old->gameObject());
        }
        const host::Vector3 at = s->gameObject()->position();
        if (c >= '0' && c <= '5') return fa->GetNewSimpleChip(x, y, at, c - '0');
        if (c >= 'a' && c <= 'f') return fa->GetNewBomb(x, y, at, c - 'a');
        if (c == '.') return fa->GetNewSimpleChip(x, y, at, 3 + (x + y) % 3);
        if (c == 'S') return fa->GetNewStone(x, y, at);
        if (c == 'U') return fa->GetSugarChip(x, y, at);
        return nullptr;
    }

    // Cells keep their chips where they are: no falls or slides from here on.
    void Freeze() {
        for (int x = 0; x < F().width; ++x)
            for (int y = 0; y < F().height; ++y)
                if (Slot* s = S(x, y)) s->gravity = false;
    }

    void Step(long frames = 1) { driver.StepFrames(frames); }
    // Steps until the board is quiet (at most `seconds`); whether it became quiet.
    bool Settle(double seconds = 10) {
        return driver.StepUntil([this] { return session->CanIWait(); }, seconds);
    }

    Slot* S(int x, int y) const { return fa->GetSlot(x, y); }
    Chip* ChipAt(int x, int y) const {
        Slot* s = S(x, y);
        return s ? s->GetChip() : nullptr;
    }
    Field& F() const { return *fa->field; }

    std::uint64_t seed = 4242;
    // Edits of the profile made just before the board is built (blockers, jelly, exits).
    std::function<void(LevelProfile&)> extra = [](LevelProfile&) {};
    std::shared_ptr<LevelProfile> profile;
    SessionAssistant* session = nullptr;
    ContentAssistant* content = nullptr;
    FieldAssistant* fa = nullptr;
    AnimationAssistant* animation = nullptr;
    host::FrameDriver driver;
};

}  // namespace session_test
