#pragma once

// The scene the board, session, chip and input tests start from. HostFixture gives every test a
// fresh scene, clock, in-memory settings and seeded chance; SceneFixture adds a level profile,
// the session controller, a catalogue and the board builder, the cell templates that every
// catalogue has, and the board helpers the fixtures share. Each fixture names its own seed,
// extra controllers and templates.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board/content_assistant.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/jelly.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "board/weed.h"
#include "chips/chip.h"
#include "core/level_profile.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "session/session_assistant.h"

namespace scene_test {

// The six chip colours in id order, as template names spell them.
inline const char* const kColourNames[6] = {"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

// A fresh scene, clock and in-memory settings, and chance seeded with `seed`, around every test.
class HostFixture : public ::testing::Test {
protected:
    explicit HostFixture(std::uint64_t firstSeed) : seed(firstSeed) {}

    void SetUp() override {
        host::Scene::Clear();
        host::Clock::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(seed);
    }

    void TearDown() override { host::Scene::Clear(); }

    std::uint64_t seed;
};

// A board scene: no weed left from another test, a level profile that is the current one, the
// session, catalogue and board builder, then the fixture's own controllers and templates.
class SceneFixture : public HostFixture {
protected:
    using HostFixture::HostFixture;

    void SetUp() override {
        HostFixture::SetUp();
        Weed::all.clear();
        Weed::lastSwapWithCrush = 0;

        profile = std::make_shared<LevelProfile>();
        LevelProfile::main = profile;
        session = host::SceneObject::Create("Session")->AddBehaviour<SessionAssistant>();
        content = host::SceneObject::Create("Content")->AddBehaviour<ContentAssistant>();
        fa = host::SceneObject::Create("Field")->AddBehaviour<FieldAssistant>();
        AddControllers();
        RegisterTemplates();
    }

    void TearDown() override {
        HostFixture::TearDown();
        LevelProfile::main = nullptr;
        Weed::all.clear();
    }

    // Controllers made after the board builder and before the templates; none by default.
    virtual void AddControllers() {}
    // The fixture's catalogue.
    virtual void RegisterTemplates() = 0;

    // --- Templates ------------------------------------------------------------------------

    // An empty template under `name` in the catalogue.
    host::SceneObject* Template(const std::string& name) {
        host::SceneObject* t = host::SceneObject::CreateTemplate(name);
        content->AddItem(t, "test");
        return t;
    }

    // A chip template of kind `Kind`; the kind behaviour.
    template <class Kind>
    Kind* ChipTemplate(const std::string& name, int id, int powerId, bool destroyable = true) {
        host::SceneObject* t = Template(name);
        Chip* c = t->AddBehaviour<Chip>();
        c->id = id;
        c->powerId = powerId;
        c->destroyable = destroyable;
        return t->AddBehaviour<Kind>();
    }

    // The cell every board is made of ("SlotEmpty": a holder with gravity) and the jelly.
    void CellTemplates() {
        host::SceneObject* slot = Template("SlotEmpty");
        slot->AddBehaviour<Slot>()->gravity = true;
        slot->AddBehaviour<SlotForChip>();
        slot->AddBehaviour<SlotGravity>();
        Template("Jelly")->AddBehaviour<Jelly>()->sprites = {"jelly1", "jelly2", "jelly3"};
    }

    // Empty templates for marks and crush effects that only need to exist.
    void MarkTemplates(std::initializer_list<const char*> names) {
        for (const char* name : names) Template(name);
    }

    // --- Profile in board coordinates ------------------------------------------------------

    // A w x h board without generators and sugar exits.
    void Board(int w, int h) {
        profile->width = w;
        profile->height = h;
        profile->generator.fill(false);
        profile->sugarDrop.fill(false);
    }
    // A board the size of `rows` (text, top row first) without chips, with a hole for every '#'.
    void LayOut(const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows.front().size());
        Board(w, h);
        profile->chip.fill(-1);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] == '#')
                    profile->slot[LevelProfile::Index(x, row)] = false;
    }
    // The profile cell of board cell (x, y) on a board of the profile's height.
    std::size_t At(int x, int y) const { return LevelProfile::Index(x, profile->height - 1 - y); }

    // --- Running and reading ----------------------------------------------------------------

    void Step(long frames = 1) { driver.StepFrames(frames); }
    void StepSeconds(double seconds) { Step(static_cast<long>(seconds * 60.0 + 0.5)); }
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
    // Takes the chip of (x, y) off the board and destroys it at once; nothing without one.
    void RemoveChip(int x, int y) {
        if (Chip* old = ChipAt(x, y)) {
            old->ParentRemove();
            host::SceneObject::DestroyNow(old->sceneObject());
        }
    }

    std::shared_ptr<LevelProfile> profile;
    SessionAssistant* session = nullptr;
    ContentAssistant* content = nullptr;
    FieldAssistant* fa = nullptr;
    host::FrameDriver driver;
};

}  // namespace scene_test
