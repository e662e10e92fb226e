#pragma once

// A small board for the bomb, mix and effect tests: the real chip and bomb kinds, the six mix
// effects, lightnings and score bubbles in a catalogue of bare templates, the session, the board
// builder and the animation controller; a board drawn as text and frame stepping. No session
// tasks run, so nothing resolves matches unless a test asks for it.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../support/scene_fixture.h"
#include "board/block.h"
#include "chips/bomb_mix_effect.h"
#include "chips/color_bomb.h"
#include "chips/color_mix_effect.h"
#include "chips/cross_bomb.h"
#include "chips/cross_cross_mix_effect.h"
#include "chips/lightning.h"
#include "chips/score_bubble.h"
#include "chips/simple_bomb.h"
#include "chips/simple_chip.h"
#include "chips/simple_cross_mix_effect.h"
#include "chips/simple_simple_mix_effect.h"
#include "chips/stone_chip.h"
#include "core/powerup.h"
#include "host/line_renderer.h"
#include "host/text_mesh.h"
#include "input/animation_assistant.h"

namespace bombs_test {

inline const auto& kColours = scene_test::kColourNames;

// A cell in board coordinates.
using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

class BombsFixture : public scene_test::SceneFixture {
protected:
    BombsFixture() : SceneFixture(5150) {}

    void SetUp() override {
        BombMixEffect::Initialize();
        SceneFixture::SetUp();
    }

    void AddControllers() override {
        animation = host::SceneObject::Create("Animation")->AddBehaviour<AnimationAssistant>();
    }

    // --- Templates ------------------------------------------------------------------------

    void RegisterTemplates() override {
        CellTemplates();
        Template("Block")->AddBehaviour<Block>()->sprites = {"block1", "block2", "block3"};
        MarkTemplates({"SugarDrop", "ShineEffect", "JellyCrush", "BlockCrush", "StoneCrush"});
        for (int i = 0; i < 6; ++i) {
            const std::string colour = kColours[i];
            ChipTemplate<SimpleChip>("SimpleChip" + colour, i, 0);
            ChipTemplate<SimpleBomb>("SimpleBomb" + colour, i, 1);
            ChipTemplate<CrossBomb>("CrossBomb" + colour, i, 2);
            ChipTemplate<ColorBomb>("ColorBomb" + colour, i, 3)->color = Chip::colors[static_cast<std::size_t>(i)];
        }
        ChipTemplate<StoneChip>("Stone", -1, 0);
        ChipTemplate<CrossCrossMixEffect>("CrossCrossMixEffect", -1, 0);
        ChipTemplate<SimpleSimpleMixEffect>("SimpleSimpleMixEffect", -1, 0);
        ChipTemplate<SimpleCrossMixEffect>("SimpleCrossMixEffect", -1, 0);
        ChipTemplate<ColorMixEffect>("ColorColorMixEffect", -1, 0)->targetBomb = Powerup::ColorBomb;
        ChipTemplate<ColorMixEffect>("CrossColorMixEffect", -1, 0)->targetBomb = Powerup::CrossBomb;
        ChipTemplate<ColorMixEffect>("SimpleColorMixEffect", -1, 0)->targetBomb = Powerup::SimpleBomb;

        host::SceneObject* lightning = Template("Lightning");
        lightning->AddBehaviour<host::LineRenderer>();
        lightning->AddBehaviour<Lightning>();
        host::SceneObject* bubble = Template("ScoreBubble");
        host::SceneObject* body = host::SceneObject::CreateTemplate("Body");
        body->SetParent(bubble, false);
        body->AddBehaviour<host::TextMesh>();
        bubble->AddBehaviour<ScoreBubble>();
    }

    // --- The board ------------------------------------------------------------------------

    // A board drawn as text, top row first, one character per cell:
    //   0..5  a plain chip of that colour
    //   .     a filler chip of colour 3, 4 or 5 (never three in a line)
    //   _     an empty cell      #  a hole
    // Chips are made resting on their cells. Gravity is off in every cell, so the cells that a
    // blast empties stay empty and can be read afterwards.
    void Draw(const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows.front().size());
        LayOut(rows);
        profile->chipCount = 6;
        for (const auto& [cell, level] : jelly) profile->jelly[At(cell.first, cell.second)] = level;
        fa->CreateField();
        for (int row = 0; row < h; ++row) {
            const int y = h - 1 - row;
            for (int x = 0; x < w; ++x) {
                const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
                if (S(x, y)) S(x, y)->gravity = false;
                if (c >= '0' && c <= '5') fa->GetNewSimpleChip(x, y, CellPos(x, y), c - '0');
                if (c == '.') fa->GetNewSimpleChip(x, y, CellPos(x, y), 3 + (x + 2 * y) % 3);
            }
        }
        Step();  // every chip arrives on its cell
    }

    // A w x h board of filler chips.
    void Filled(int w, int h) {
        Draw(std::vector<std::string>(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.')));
    }

    // A power-up of kind `p` and colour `id` put into (x, y) in place of its chip, resting there.
    Chip* Bomb(int x, int y, Powerup p, int id) {
        RemoveChip(x, y);
        switch (p) {
            case Powerup::SimpleBomb: return fa->GetNewBomb(x, y, CellPos(x, y), id);
            case Powerup::CrossBomb: return fa->GetNewCrossBomb(x, y, CellPos(x, y), id);
            case Powerup::ColorBomb: return fa->GetNewColorBomb(x, y, CellPos(x, y), id);
        }
        return nullptr;
    }

    // Sets off the chip in (x, y) one event after anything was made, as a match or a blast would.
    void SetOff(int x, int y) {
        session->EventCounter();
        ASSERT_NE(ChipAt(x, y), nullptr);
        ChipAt(x, y)->DestroyChip();
    }

    // The mix of two kind names placed in (x, y), as the swap does it once both chips are gone.
    void MixAt(int x, int y, const std::string& a, const std::string& b) {
        if (Chip* old = ChipAt(x, y)) old->HideChip();
        BombMixEffect::Mix(a, b, S(x, y)->slotForChip.Get());
    }

    // Steps until no mix effect is left and the board is quiet (at most `seconds`).
    bool Finish(double seconds = 10) {
        return driver.StepUntil([this] { return session->CanIWait() && Count<BombMixEffect>() == 0; }, seconds);
    }

    host::Vector3 CellPos(int x, int y) const { return fa->CellPosition(x, y); }

    // Every existing cell that holds no chip.
    Cells EmptyCells() const {
        Cells out;
        for (int x = 0; x < fa->field->width; ++x)
            for (int y = 0; y < fa->field->height; ++y)
                if (S(x, y) && !ChipAt(x, y)) out.insert({x, y});
        return out;
    }

    template <class T>
    int Count() const {
        int n = 0;
        for (T* t : host::Scene::FindAll<T>())
            if (!t->sceneObject()->IsDestroyPending()) ++n;
        return n;
    }

    // Jelly levels by cell, laid before the board is built.
    std::vector<std::pair<Cell, int>> jelly;
    AnimationAssistant* animation = nullptr;
};

}  // namespace bombs_test
