#pragma once

// A small board for the session and chip tests: a catalogue with the real chip kinds, the session
// controller, the board builder and the swap animator, a board drawn as text, and frame stepping.

#include <functional>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "board/block_interface.h"
#include "board/branch.h"
#include "board/wall.h"
#include "chips/color_bomb.h"
#include "chips/cross_bomb.h"
#include "chips/score_bubble.h"
#include "chips/simple_bomb.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "host/task.h"
#include "input/animation_assistant.h"

namespace session_test {

inline const auto& kColorNames = scene_test::kColourNames;

class SessionFixture : public scene_test::SceneFixture {
protected:
    SessionFixture() : SceneFixture(4242) {}

    void AddControllers() override {
        animation = host::SceneObject::Create("Animation")->AddBehaviour<AnimationAssistant>();
    }

    void RegisterTemplates() override {
        CellTemplates();
        Template("Branch")->AddBehaviour<Branch>();
        Template("Wall")->AddBehaviour<Wall>();
        MarkTemplates(
            {"SugarDrop", "ShineEffect", "JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush", "StoneCrush"});
        Template("ScoreBubble")->AddBehaviour<ScoreBubble>();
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
        LayOut(rows);
        extra(*profile);
        fa->CreateField();
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows.front().size());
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
        RemoveChip(x, y);
        const host::Vector3 at = s->sceneObject()->position();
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

    // Edits of the profile made just before the board is built (blockers, jelly, exits).
    std::function<void(LevelProfile&)> extra = [](LevelProfile&) {};
    AnimationAssistant* animation = nullptr;
};

}  // namespace session_test
