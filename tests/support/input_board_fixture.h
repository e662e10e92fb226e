/*
 * Lays out a playable board directly from a grid of colour numbers, with no templates and no board
 * builder run, so that input and swap tests start from known chips. SetUp resets the shared input
 * and screen state and calls Build, which makes the profile, session, cells, chips, camera and
 * controllers in that order. A test then turns cells into screen points, feeds input there and
 * steps frames until the swap is over. The profile, input and screen are global, so TearDown puts
 * them back for the next test.
 */
#pragma once

// A small live board for the input and animation tests: cells with holders and neighbour
// links, plain chips with colliders resting on them, a session, a camera and the two input
// controllers, stepped with the fixed-step driver.

#include <memory>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "board/block_interface.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "core/level_profile.h"
#include "host/camera.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/point_query.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "input/animation_assistant.h"
#include "input/control_assistant.h"
#include "session/session_assistant.h"

// A blocker that only stands there.
class StillBlock : public host::Cloneable<StillBlock, BlockInterface> {
public:
    // Does nothing, so the block stays in its cell however often it is crushed.
    void BlockCrush() override {}
    bool CanBeCrushedByNearSlot() override { return true; }
};

// Build reads layout during SetUp, so a test class that wants another board must change it before
// then, for instance in its constructor. The rows must be non-empty and of equal length, because
// the width is taken from the first row alone.
class InputBoardFixture : public scene_test::HostFixture {
public:
    InputBoardFixture() : HostFixture(7) {}

    // Colours by row, top row first; -1 leaves the cell empty.
    std::vector<std::vector<int>> layout = {
        {3, 4, 3, 4},
        {4, 3, 4, 3},
        {0, 1, 0, 0},
    };

    host::FrameDriver driver;
    // These pointers are filled by Build and refer to scene objects, so they must not be used once
    // TearDown has cleared the scene.
    SessionAssistant* session = nullptr;
    FieldAssistant* board = nullptr;
    AnimationAssistant* animation = nullptr;
    ControlAssistant* control = nullptr;
    host::Camera* camera = nullptr;

    void SetUp() override {
        // Must come first: it clears the scene, which would wipe out whatever Build had made.
        HostFixture::SetUp();
        host::Input::Reset();
        host::Screen::SetSize(720, 1280);
        Build();
    }

    void TearDown() override {
        HostFixture::TearDown();
        host::Input::Reset();
        host::Screen::Reset();
        LevelProfile::main.reset();
    }

    int width() const { return static_cast<int>(layout.front().size()); }
    int height() const { return static_cast<int>(layout.size()); }

    void Build() {
        LevelProfile::main = std::make_shared<LevelProfile>();
        LevelProfile::main->width = width();
        LevelProfile::main->height = height();
        LevelProfile::main->limitation = Limitation::Moves;

        session = host::SceneObject::Create("Session")->AddBehaviour<SessionAssistant>();
        session->isPlaying = true;
        session->firstChipGeneration = true;
        session->movesCount = 10;
        session->timeLeft = 100;

        board = host::SceneObject::Create("Field")->AddBehaviour<FieldAssistant>();
        board->field = std::make_shared<Field>(width(), height());
        host::SceneObject* folder = host::SceneObject::Create("Slots");
        board->slotFolder = folder;
        for (int x = 0; x < width(); ++x)
            for (int y = 0; y < height(); ++y) {
                // Each cell is recorded by hand in three places that must agree: this flag, the
                // scene object named after its coordinates, and the board->slots entry under its
                // key.
                board->field->slots[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
                host::SceneObject* go = host::SceneObject::Create(Slot::ObjectName(x, y));
                go->SetParent(folder, false);
                go->SetPosition(board->CellPosition(x, y));
                go->AddBehaviour<SlotForChip>();
                Slot* slot = go->AddBehaviour<Slot>();
                // The holder and the cell point at each other, so both links have to be set.
                go->GetBehaviour<SlotForChip>()->slot = slot;
                slot->slotForChip = go->GetBehaviour<SlotForChip>();
                slot->x = x;
                slot->y = y;
                board->slots[Slot::Key(x, y)] = slot;
            }
        // A separate pass, so that every cell is already in board->slots when the first one is
        // initialized.
        for (int x = 0; x < width(); ++x)
            for (int y = 0; y < height(); ++y) Cell(x, y)->Initialize();
        for (int x = 0; x < width(); ++x)
            for (int y = 0; y < height(); ++y) {
                // Layout rows run from the top while y runs from the bottom. With three rows, y =
                // 0 reads row 2, so cell (1, 0) gets colour 1; swapping it with (0, 0) turns 0 1 0
                // 0 into 1 0 0 0, three in a line.
                const int colour = layout[static_cast<std::size_t>(height() - 1 - y)][static_cast<std::size_t>(x)];
                if (colour >= 0) AddChip(x, y, colour);
            }
        session->SetGravity(0);

        host::SceneObject* cam = host::SceneObject::Create("Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddBehaviour<host::Camera>();
        camera->orthographicSize = 5;

        animation = host::SceneObject::Create("Animation")->AddBehaviour<AnimationAssistant>();
        control = host::SceneObject::Create("Control")->AddBehaviour<ControlAssistant>();
        // The same camera that CellScreen uses, so screen points computed by a test and those read
        // by the controller agree.
        control->controlCamera = camera;
        Step();  // everything started; the clock runs at the driver's step from here on
    }

    // A plain chip of `colour` resting on cell (x, y), with a collider covering the cell.
    Chip* AddChip(int x, int y, int colour) {
        host::SceneObject* go = host::SceneObject::Create("Chip");
        go->SetPosition(Cell(x, y)->sceneObject()->position());
        Chip* chip = go->AddBehaviour<Chip>();
        chip->id = colour;
        chip->chipType = "SimpleChip";
        auto* collider = go->AddBehaviour<host::HitArea>();
        collider->size = {0.7f, 0.7f};
        Cell(x, y)->SetChip(chip);
        // Written after SetChip, so the chip starts at rest whatever the hand-over did to these
        // fields.
        chip->move = false;
        chip->velocity = 0;
        return chip;
    }

    Slot* Cell(int x, int y) const { return board->GetSlot(x, y); }
    // The cell is not checked for null, so (x, y) must lie on the board.
    Chip* ChipAt(int x, int y) const { return Cell(x, y)->GetChip(); }
    host::Vector3 CellPos(int x, int y) const { return Cell(x, y)->sceneObject()->position(); }
    host::Vector2 CellScreen(int x, int y) const {
        const host::Vector3 s = camera->WorldToScreen(CellPos(x, y));
        return {s.x, s.y};
    }

    StillBlock* Block(int x, int y) {
        host::SceneObject* go = host::SceneObject::Create("Block");
        go->SetParent(Cell(x, y)->sceneObject(), false);
        StillBlock* block = go->AddBehaviour<StillBlock>();
        block->slot = Cell(x, y);
        Cell(x, y)->SetBlock(block);
        return block;
    }

    void Step(int frames = 1) { driver.StepFrames(frames); }
    // Steps until no swap runs (and at least one frame).
    void StepUntilSwapEnds() {
        // The first frame lets a swap that was just requested begin before swaping is read. The
        // loop then gives up after 600 more frames without reporting it, so a test that depends on
        // the end should check swaping itself.
        Step();
        for (int i = 0; i < 600 && animation->swaping; ++i) Step();
    }
};
