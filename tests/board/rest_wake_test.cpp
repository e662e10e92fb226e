#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "board/slot_generator.h"
#include "input/animation_assistant.h"
#include "session/session_assistant.h"
#include "../support/board_fixture.h"

using namespace board_test;

namespace {

// Settled chips, full chip sources and resting cells leave the frame pass until something
// wakes them. Each case settles a small board, makes one change that must set a sleeping
// thing going again, and plays on: once with everything kept on the pass, once with sleeping
// allowed. The two plays must agree on every frame: where every chip stands, whether it
// moves, which cell holds it, and how far chance has gone.
class RestWakeTest;

// Holds the falls back (the session's `animate`, as a swap does) from the frame it is made
// until `frames` frames later. Made after the cells, it lets go after their turn: their next
// turn must find the falls free again.
class FallsHeld : public host::Cloneable<FallsHeld> {
public:
    int frames = 60;

protected:
    void OnCreate() override {
        if (SessionAssistant* s = SessionAssistant::main) s->animate += 1;
    }
    void OnFrame() override {
        if (frames <= 0 || --frames > 0) return;
        if (SessionAssistant* s = SessionAssistant::main) s->animate -= 1;
    }
};

// Runs `action` once, `frames` frames after it is made: a second change well after the first.
class Later : public host::Cloneable<Later> {
public:
    int frames = 40;
    std::function<void()> action;

protected:
    void OnFrame() override {
        if (frames <= 0 || --frames > 0) return;
        if (action) action();
    }
};

struct RestWakeCase {
    const char* name;
    // Lays out and builds the board, puts the chips; returns the chip the change is meant for.
    std::function<Chip*(RestWakeTest&)> board;
    std::function<void(RestWakeTest&, Chip*)> change;
};

class RestWakeTest : public BoardFixture, public ::testing::WithParamInterface<RestWakeCase> {
public:
    using BoardFixture::BlockCode;
    using BoardFixture::Build;
    using BoardFixture::ChipAt;
    using BoardFixture::Generator;
    using BoardFixture::NextEvent;
    using BoardFixture::S;
    using BoardFixture::Teleport;
    using BoardFixture::fa;
    Chip* Put(int x, int y, int id) { return fa->GetNewSimpleChip(x, y, S(x, y)->sceneObject()->position(), id); }
    void Empty(int w, int h) {
        Board(w, h);
        NoChips();
    }
    void Crush(int x, int y) { S(x, y)->CrushChip(); }

    AnimationAssistant* animation = nullptr;

protected:
    void AddControllers() override {
        animation = host::SceneObject::Create("Animation")->AddBehaviour<AnimationAssistant>();
    }
    void TearDown() override {
        SlotGravity::sleepAtRest = true;
        BoardFixture::TearDown();
    }

    static std::string Hex(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
        return text;
    }

    // Everything a frame shows of the board, exactly.
    std::string Snapshot() const {
        std::string out = "random " + std::to_string(host::Random::Position());
        for (Chip* c : host::Scene::FindAll<Chip>()) {
            const host::Vector3 p = c->sceneObject()->position();
            out += " | " + c->sceneObject()->name() + " " + Hex(p.x) + "," + Hex(p.y) + (c->move ? " moving" : "");
            if (SlotForChip* holder = c->parentSlot.Get())
                if (Slot* cell = holder->slot.Get()) out += " in " + std::to_string(cell->x) + "x" + std::to_string(cell->y);
        }
        return out;
    }

    // The play after the change, frame by frame; `sleep` allows sleeping. With it, the chip
    // the change is meant for must have been asleep when the change came.
    std::vector<std::string> Play(bool sleep) {
        SlotGravity::sleepAtRest = sleep;
        session->movesCount = 10;
        Chip* target = GetParam().board(*this);
        EXPECT_TRUE(Settle());
        Step(30);
        if (sleep) {
            EXPECT_TRUE(target && target->framesAsleep()) << "the chip never went to sleep";
            // With nothing to look at, the check before the cells sleeps too: the change must
            // wake it.
            EXPECT_TRUE(fa->slotFolder->GetBehaviour<RestingCheck>()->framesAsleep()) << "the check before the cells";
            for (int x = 0; x < profile->width; ++x)
                for (int y = 0; y < profile->height; ++y)
                    if (Slot* cell = S(x, y)) {
                        EXPECT_TRUE(cell->slotGravity->framesAsleep()) << "cell " << x << "x" << y;
                    }
        }
        std::vector<std::string> frames{Snapshot()};
        GetParam().change(*this, target);
        for (int i = 0; i < 300; ++i) {
            Step();
            frames.push_back(Snapshot());
        }
        return frames;
    }
};

TEST_P(RestWakeTest, ASleepingBoardPlaysFrameForFrameAsAWakefulOne) {
    const std::vector<std::string> awake = Play(false);
    TearDown();
    SetUp();
    const std::vector<std::string> asleep = Play(true);
    ASSERT_EQ(awake.size(), asleep.size());
    for (std::size_t i = 0; i < awake.size(); ++i)
        ASSERT_EQ(awake[i], asleep[i]) << "first difference on frame " << i << " after the change";
    bool changed = false;
    for (const std::string& frame : awake) changed = changed || frame != awake.front();
    EXPECT_TRUE(changed) << "the change set nothing going";
}

// A chip standing on another in the first column, the cell to its right empty.
Chip* ChipOnAChip(RestWakeTest& board) {
    board.Empty(1, 3);
    board.Build();
    board.Put(0, 0, 1);
    return board.Put(0, 1, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, RestWakeTest,
    ::testing::Values(
        // The chip below is crushed: the one above falls.
        RestWakeCase{"fall",
                     ChipOnAChip,
                     [](RestWakeTest& board, Chip*) { board.Crush(0, 0); }},
        // The chip below stays; the shadowed cell beside it empties: a slide.
        RestWakeCase{"slide",
                     [](RestWakeTest& board) {
                         board.Empty(2, 2);
                         board.Build();
                         board.Put(1, 0, 1);
                         board.Put(0, 0, 3);
                         return board.Put(1, 1, 2);
                     },
                     [](RestWakeTest& board, Chip*) { board.Crush(0, 0); }},
        // The block below breaks.
        RestWakeCase{"blockBroken",
                     [](RestWakeTest& board) {
                         board.Empty(1, 2);
                         board.BlockCode(0, 0, 1);
                         board.Build();
                         return board.Put(0, 1, 2);
                     },
                     [](RestWakeTest& board, Chip*) {
                         board.NextEvent();
                         board.fa->BlockCrush(0, 0, false);
                     }},
        // A strong block below is hit once and stands: nothing falls. The second hit breaks it.
        RestWakeCase{"blockHitTwice",
                     [](RestWakeTest& board) {
                         board.Empty(1, 2);
                         board.BlockCode(0, 0, 2);
                         board.Build();
                         return board.Put(0, 1, 2);
                     },
                     [](RestWakeTest& board, Chip*) {
                         board.NextEvent();
                         board.fa->BlockCrush(0, 0, false);
                         Later* second = host::SceneObject::Create("Second")->AddBehaviour<Later>();
                         second->action = [&board] {
                             board.NextEvent();
                             board.fa->BlockCrush(0, 0, false);
                         };
                     }},
        // An explosion knocks the chip of a cell that draws every frame off its place: the cell
        // draws only while its chip stands on it.
        RestWakeCase{"knockedOffADrawingCell",
                     ChipOnAChip,
                     [](RestWakeTest& board, Chip*) { board.animation->Explode(board.S(0, 0)->sceneObject()->position(), 3, 20); }},
        // Cells away from a drawing cell wake, fall and go back to sleep; it sleeps through
        // that. Later a small explosion knocks its chip off its place, the fill staying as it
        // was: only the chip's own waking tells the cell that its chip left it.
        RestWakeCase{"neighboursWakeThenADrawingCellIsKnockedOff",
                     [](RestWakeTest& board) {
                         board.Empty(4, 3);
                         board.Build();
                         board.Put(0, 0, 1);
                         board.Put(1, 0, 3);
                         board.Put(1, 1, 4);
                         board.Put(3, 0, 5);
                         board.Put(3, 1, 6);
                         return board.Put(0, 1, 2);
                     },
                     [](RestWakeTest& board, Chip*) {
                         board.Crush(3, 0);
                         Later* knock = host::SceneObject::Create("Knock")->AddBehaviour<Later>();
                         knock->action = [&board] {
                             EXPECT_TRUE(board.S(0, 1)->slotGravity->framesAsleep() || !SlotGravity::sleepAtRest);
                             board.animation->Explode(board.S(0, 2)->sceneObject()->position(), 2, 20);
                         };
                     }},
        // The teleport's target empties: the chip on the teleport jumps across.
        RestWakeCase{"teleport",
                     [](RestWakeTest& board) {
                         board.Empty(2, 2);
                         board.Teleport(0, 0, 1, 1);
                         board.Build();
                         board.Put(1, 0, 1);
                         board.Put(1, 1, 3);
                         return board.Put(0, 0, 2);
                     },
                     [](RestWakeTest& board, Chip*) {
                         EXPECT_TRUE(board.S(0, 0)->GetBehaviour<SlotTeleport>()->framesAsleep() ||
                                     !SlotGravity::sleepAtRest);
                         board.Crush(1, 1);
                     }},
        // The teleport's own cell is empty behind a block; the block breaks, the chip above
        // falls onto the teleport and is sent across.
        RestWakeCase{"teleportFilled",
                     [](RestWakeTest& board) {
                         board.Empty(2, 3);
                         board.Teleport(0, 0, 1, 2);
                         board.BlockCode(0, 1, 1);
                         board.Build();
                         board.Put(1, 0, 1);
                         return board.Put(0, 2, 2);
                     },
                     [](RestWakeTest& board, Chip*) {
                         EXPECT_TRUE(board.S(0, 0)->GetBehaviour<SlotTeleport>()->framesAsleep() ||
                                     !SlotGravity::sleepAtRest);
                         board.NextEvent();
                         board.fa->BlockCrush(0, 1, false);
                     }},
        // An explosion nearby knocks resting chips off their cells and they spring back.
        RestWakeCase{"pushed",
                     [](RestWakeTest& board) {
                         board.Empty(3, 1);
                         board.Build();
                         board.Put(1, 0, 1);
                         board.Put(2, 0, 3);
                         return board.Put(0, 0, 2);
                     },
                     [](RestWakeTest& board, Chip*) { board.animation->Explode(board.S(1, 0)->sceneObject()->position(), 3, 20); }},
        // A swap that matches nothing: both chips go over and swing back.
        RestWakeCase{"swap",
                     [](RestWakeTest& board) {
                         board.Empty(2, 1);
                         board.Build();
                         board.Put(1, 0, 1);
                         return board.Put(0, 0, 2);
                     },
                     [](RestWakeTest& board, Chip* a) { board.animation->SwapTwoItem(a, board.ChipAt(1, 0)); }},
        // The chip under a full chip source falls on: the source makes a new one.
        RestWakeCase{"sourceRefills",
                     [](RestWakeTest& board) {
                         board.Empty(1, 3);
                         board.Generator(0, 2);
                         board.Build();
                         board.Put(0, 0, 1);
                         board.Put(0, 1, 3);
                         return board.Put(0, 2, 2);
                     },
                     [](RestWakeTest& board, Chip*) {
                         EXPECT_TRUE(board.S(0, 2)->GetBehaviour<SlotGenerator>()->framesAsleep() ||
                                     !SlotGravity::sleepAtRest);
                         board.Crush(0, 0);
                     }},
        // The chip below is crushed while the falls are held back: the cell above finds it
        // may not act and waits for the falls to be free again, then its chip falls.
        RestWakeCase{"fallsHeld",
                     ChipOnAChip,
                     [](RestWakeTest& board, Chip*) {
                         host::SceneObject::Create("Hold")->AddBehaviour<FallsHeld>();
                         EXPECT_FALSE(SlotGravity::GateOpen());
                         board.Crush(0, 0);
                     }},
        // A resting chip crushed where it stands.
        RestWakeCase{"crushed",
                     [](RestWakeTest& board) {
                         board.Empty(2, 1);
                         board.Build();
                         board.Put(1, 0, 1);
                         return board.Put(0, 0, 2);
                     },
                     [](RestWakeTest& board, Chip*) { board.Crush(0, 0); }}),
    [](const ::testing::TestParamInfo<RestWakeCase>& p) { return std::string(p.param.name); });

}  // namespace
