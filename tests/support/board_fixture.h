#pragma once

// A small board for the board tests: a catalogue of minimal templates, a session controller and
// a board builder, a level profile edited in board coordinates, and frame stepping.

#include <string>

#include "../support/scene_fixture.h"
#include "board/block.h"
#include "board/block_interface.h"
#include "board/branch.h"
#include "board/slot_generator.h"
#include "board/slot_teleport.h"
#include "board/wall.h"
#include "board/weed.h"
#include "chips/chip_kind.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "host/task.h"

namespace board_test {

// A stand-in for the power-up kinds, whose blasts the board tests leave out: it names the chip's
// kind and, when destroyed, holds the board still for 0.1 s, then leaves its cell and goes.
class TestKind : public host::Cloneable<TestKind, ChipKind> {
public:
    std::string kindName = "SimpleChip";

    host::Task DestroyChipFunction() override {
        SetMatching(true);
        co_await host::WaitSeconds(0.1f);
        SetMatching(false);
        if (Chip* c = chip.Get()) c->ParentRemove();
        host::SceneObject::Destroy(sceneObject());
    }

protected:
    void OnCreate() override {
        ChipKind::OnCreate();
        if (Chip* c = chip.Get()) c->chipType = kindName;
    }
};

inline const auto& kColors = scene_test::kColourNames;

class BoardFixture : public scene_test::SceneFixture {
protected:
    BoardFixture() : SceneFixture(12345) {}

    // --- Templates ------------------------------------------------------------------------

    void RegisterTemplates() override {
        CellTemplates();
        Template("Block")->AddBehaviour<Block>()->sprites = {"block1", "block2", "block3"};
        Template("Weed")->AddBehaviour<Weed>();
        Template("Branch")->AddBehaviour<Branch>();
        Template("Wall")->AddBehaviour<Wall>();
        MarkTemplates({"SugarDrop", "ShineEffect", "JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush"});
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
    // Steps until nothing falls and nothing holds the board still (at most `seconds`); whether it
    // settled.
    bool Settle(double seconds = 10) {
        return driver.StepUntil([this] { return session->gravity == 0 && session->matching == 0; }, seconds);
    }

    // Whether the chip in (x, y) rests on its cell.
    bool RestsAt(int x, int y) const {
        Chip* c = ChipAt(x, y);
        return c && c->sceneObject()->position() == S(x, y)->sceneObject()->position();
    }
    int GridChip(int x, int y) const { return F().chips[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    int GridBlock(int x, int y) const { return F().blocks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    // Counts one session event, as a swap or a resolved match does.
    void NextEvent() { session->EventCounter(); }

    // Chips under the board folder whose object has this name prefix.
    int CountChips(const std::string& prefix = "") const {
        int n = 0;
        for (Chip* c : host::Scene::FindAll<Chip>())
            if (!c->sceneObject()->IsDestroyPending() && c->sceneObject()->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

}  // namespace board_test
