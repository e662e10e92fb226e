#pragma once

// A small board for the board tests: a catalogue of minimal templates, a session controller and
// a board builder, a level profile edited in board coordinates, and frame stepping.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/block.h"
#include "board/block_interface.h"
#include "board/branch.h"
#include "board/content_assistant.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/jelly.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_generator.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "board/wall.h"
#include "board/weed.h"
#include "chips/chip.h"
#include "chips/chip_kind.h"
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
#include "session/session_assistant.h"

namespace board_test {

// A stand-in for the power-up kinds, whose blasts the board tests leave out: it names the chip's
// kind and, when destroyed, holds the board still for 0.1 s, then leaves its cell and goes.
class TestKind : public host::Cloneable<TestKind, ChipKind> {
public:
    std::string kindName = "SimpleChip";

    host::Task DestroyChipFunction() override {
        SetMatching(true);
        co_await host::WaitForSeconds(0.1f);
        SetMatching(false);
        if (Chip* c = chip.Get()) c->ParentRemove();
        host::GameObject::Destroy(gameObject());
    }

protected:
    void Awake() override {
        ChipKind::Awake();
        if (Chip* c = chip.Get()) c->chipType = kindName;
    }
};

inline const char* const kColors[6] = {"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host::Scene::Clear();
        host::Time::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(seed);
        Weed::all.clear();
        Weed::lastSwapWithCrush = 0;

        profile = std::make_shared<LevelProfile>();
        LevelProfile::main = profile;
        session = host::GameObject::Create("Session")->AddComponent<SessionAssistant>();
        content = host::GameObject::Create("Content")->AddComponent<ContentAssistant>();
        fa = host::GameObject::Create("Field")->AddComponent<FieldAssistant>();
        RegisterTemplates();
    }

    void TearDown() override {
        host::Scene::Clear();
        LevelProfile::main = nullptr;
        Weed::all.clear();
    }

    // --- Templates ------------------------------------------------------------------------

    host::GameObject* Template(const std::string& name) {
        host::GameObject* t = host::GameObject::CreateTemplate(name);
        content->AddItem(t, "test");
        return t;
    }

    template <class Kind>
    Kind* ChipTemplate(const std::string& name, int id, int powerId, bool destroyable = true) {
        host::GameObject* t = Template(name);
        Chip* c = t->AddComponent<Chip>();
        c->id = id;
        c->powerId = powerId;
        c->destroyable = destroyable;
        return t->AddComponent<Kind>();
    }

    void RegisterTemplates() {
        host::GameObject* slot = Template("SlotEmpty");
        slot->AddComponent<Slot>()->gravity = true;
        slot->AddComponent<SlotForChip>();
        slot->AddComponent<SlotGravity>();
        Template("Jelly")->AddComponent<Jelly>()->sprites = {"jelly1", "jelly2", "jelly3"};
        Template("Block")->AddComponent<Block>()->sprites = {"block1", "block2", "block3"};
        Template("Weed")->AddComponent<Weed>();
        Template("Branch")->AddComponent<Branch>();
        Template("Wall")->AddComponent<Wall>();
        for (const char* mark : {"SugarDrop", "ShineEffect", "JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush"})
            Template(mark);
        for (int i = 0; i < 6; ++i) {
            const std::string color = kColors[i];
            ChipTemplate<SimpleChip>("SimpleChip" + color, i, 0);
            ChipTemplate<TestKind>("SimpleBomb" + color, i, 1)->kindName = "SimpleBomb";
            ChipTemplate<TestKind>("CrossBomb" + color, i, 2)->kindName = "CrossBomb";
            ChipTemplate<TestKind>("ColorBomb" + color, i, 3)->kindName = "ColorBomb";
        }
        ChipTemplate<StoneChip>("Stone", -1, 0);
        ChipTemplate<SugarChip>("Sugar", -1, 0, false);
    }

    // --- Profile in board coordinates ------------------------------------------------------

    // A w x h board of random chips, no generators, no walls.
    void Board(int w, int h) {
        profile->width = w;
        profile->height = h;
        profile->generator.fill(false);
        profile->sugarDrop.fill(false);
    }
    std::size_t At(int x, int y) const { return LevelProfile::Index(x, profile->height - 1 - y); }
    void Hole(int x, int y) { profile->slot[At(x, y)] = false; }
    void ChipCode(int x, int y, int code) { profile->chip[At(x, y)] = code; }
    // Every cell without a chip.
    void NoChips() { profile->chip.fill(-1); }
    void BlockCode(int x, int y, int code) { profile->block[At(x, y)] = code; }
    void JellyLevel(int x, int y, int level) { profile->jelly[At(x, y)] = level; }
    void Generator(int x, int y, bool on = true) { profile->generator[At(x, y)] = on; }
    void Powerup(int x, int y, int code) { profile->powerup[At(x, y)] = code; }
    void SugarExit(int x, int y) { profile->sugarDrop[At(x, y)] = true; }
    // A teleport in (x, y) sending to (tx, ty).
    void Teleport(int x, int y, int tx, int ty) {
        profile->teleport[At(x, y)] = 1 + static_cast<int>(LevelProfile::Index(tx, profile->height - 1 - ty));
    }
    // A wall between (x, y) and (x + 1, y).
    void WallV(int x, int y) { profile->wallV[At(x, y)] = true; }
    // A wall between (x, y) and (x, y + 1): the lower side of the profile cell of (x, y + 1).
    void WallH(int x, int y) { profile->wallH[LevelProfile::Index(x, profile->height - 2 - y)] = true; }

    // --- Running ---------------------------------------------------------------------------

    void Build() { fa->CreateField(); }
    void Step(long frames = 1) { driver.StepFrames(frames); }
    // Steps until nothing moves on the board (at most `seconds`); whether it settled.
    bool Settle(double seconds = 10) {
        return driver.StepUntil([this] { return session->gravity == 0 && session->matching == 0; }, seconds);
    }

    Slot* S(int x, int y) const { return fa->GetSlot(x, y); }
    Chip* ChipAt(int x, int y) const {
        Slot* s = S(x, y);
        return s ? s->GetChip() : nullptr;
    }
    // Whether the chip in (x, y) rests on its cell.
    bool RestsAt(int x, int y) const {
        Chip* c = ChipAt(x, y);
        return c && c->gameObject()->position() == S(x, y)->gameObject()->position();
    }
    Field& F() const { return *fa->field; }
    int GridChip(int x, int y) const { return F().chips[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    int GridBlock(int x, int y) const { return F().blocks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    // Counts one session event, as a swap or a resolved match does.
    void NextEvent() { session->EventCounter(); }

    // Chips under the board folder whose object has this name prefix.
    int CountChips(const std::string& prefix = "") const {
        int n = 0;
        for (Chip* c : host::Scene::FindObjectsOfType<Chip>())
            if (!c->gameObject()->IsDestroyPending() && c->gameObject()->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    std::uint64_t seed = 12345;
    std::shared_ptr<LevelProfile> profile;
    SessionAssistant* session = nullptr;
    ContentAssistant* content = nullptr;
    FieldAssistant* fa = nullptr;
    host::FrameDriver driver;
};

}  // namespace board_test
