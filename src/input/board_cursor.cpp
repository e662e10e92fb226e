/*
 * Each awake frame turns at most one key command into a cursor step, a pick-up, a put-down, a cut
 * choice or a swap request, and Paint draws the outcome from the same x, y, shown and holding.
 * OnFrame lets the pointer hide the cursor first, then asks TakesKeys, and only then calls
 * PlaceOnBoard, because the placing and moving code reads the field without a null test. Frames
 * sleep while the cursor is hidden and input is quiet, so BoardChanged has to wake them when a
 * board is made.
 */
#include "input/board_cursor.h"

#include <algorithm>
#include <vector>

#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "board/field.h"
#include "host/camera.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/renderer.h"
#include "host/screen.h"
#include "host/ui/widget_canvas.h"
#include "input/booster_cut.h"
#include "input/control_assistant.h"
#include "ui/ui_server.h"
#include "ui/ui_strings.h"

namespace {

Slot* CellAt(int x, int y) { return FieldAssistant::main ? FieldAssistant::main->GetSlot(x, y) : nullptr; }

host::WidgetCanvas* Canvas() { return UIServer::main ? UIServer::main->GetBehaviour<host::WidgetCanvas>() : nullptr; }

// A cell's corners on the screen, through the board's camera.
bool CellRect(int x, int y, host::ScreenRect& out) {
    Slot* slot = CellAt(x, y);
    host::Camera* camera = ControlAssistant::main && ControlAssistant::main->controlCamera
                               ? ControlAssistant::main->controlCamera.Get()
                               : host::Camera::current;
    if (!slot || !camera) return false;
    const host::Vector3 c = slot->sceneObject()->position();
    const float half = 0.35f;
    // Screen y grows downwards, so the corner with the larger world y is the top left one; this
    // order keeps width and height positive. The box spans 0.7 world units around the cell's
    // centre.
    const host::Vector3 a = camera->WorldToScreen({c.x - half, c.y + half, c.z});
    const host::Vector3 b = camera->WorldToScreen({c.x + half, c.y - half, c.z});
    out = {a.x, a.y, b.x - a.x, b.y - a.y};
    return true;
}

}  // namespace

void BoardCursor::OnCreate() { main = this; }

void BoardCursor::OnDestroyed() {
    if (main == this) main = nullptr;
}

bool BoardCursor::BoardOnScreen() {
    if (!FieldAssistant::main || !FieldAssistant::main->field) return false;
    if (!UIServer::main) return false;
    // The cut booster counts as the board whatever page is current, so that its chip can be chosen
    // with the keys.
    return UIServer::main->currentPage == "Field" || host::Scene::FindFirst<BoosterCut>() != nullptr;
}

bool BoardCursor::TakesKeys() {
    if (!BoardOnScreen()) return false;
    host::WidgetCanvas* canvas = Canvas();
    return !canvas || !canvas->FocusShown();
}

Chip* BoardCursor::TakeCutChoice() {
    Chip* chip = cutChoice_.Get();
    // Cleared on reading, so one choice is handed out once.
    cutChoice_ = nullptr;
    return chip;
}

void BoardCursor::PlaceOnBoard() {
    const Field* field = FieldAssistant::main->field.get();
    // The cell is kept while the field is the same and the cell still exists. Otherwise it is
    // chosen anew and a pick-up made on the old cell is dropped.
    if (field == board_ && CellAt(x, y)) return;
    board_ = field;
    holding = false;
    // The middle of the board, or the nearest cell to it.
    const int w = field->width, h = field->height;
    int best = -1;
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx) {
            if (!CellAt(cx, cy)) continue;
            // Squared distance to the centre in doubled coordinates, which keeps it whole on even
            // sizes: at width 8 the centre is 3.5, and columns 3 and 4 give -1 and 1. The strict
            // comparison below keeps the first of equal cells, so a full 8 by 8 board gives (3,
            // 3).
            const int d = (2 * cx - (w - 1)) * (2 * cx - (w - 1)) + (2 * cy - (h - 1)) * (2 * cy - (h - 1));
            if (best < 0 || d < best) {
                best = d;
                x = cx;
                y = cy;
            }
        }
}

// The search starts one step away from the current cell. With cells at x = 2 and x = 5 and holes
// between, a step right from 2 lands on 5. The step must not be (0, 0), or the loop could stand on
// a hole for ever.
void BoardCursor::Move(int dx, int dy) {
    const Field* field = FieldAssistant::main->field.get();
    // Over holes to the next cell that exists in that direction; at the edge it stays.
    for (int cx = x + dx, cy = y + dy; cx >= 0 && cy >= 0 && cx < field->width && cy < field->height;
         cx += dx, cy += dy)
        if (CellAt(cx, cy)) {
            x = cx;
            y = cy;
            return;
        }
}

void BoardCursor::BoardChanged() {
    if (main) main->WakeFrames();
}

void BoardCursor::SleepWhileQuiet() {
    // Hidden, with no key coming and the cell placed on the board there is (or none): every
    // frame would do nothing until input arrives or another board is made.
    if (shown || !host::Input::Quiet()) return;
    const FieldAssistant* fa = FieldAssistant::main;
    const Field* field = fa ? fa->field.get() : nullptr;
    // A field that PlaceOnBoard has not taken yet keeps the frames running, so the cell is placed
    // as soon as the board takes keys.
    if (field && (field != board_ || !CellAt(x, y))) return;
    SleepFrames();
    host::Input::WakeOnInput(this);
}

void BoardCursor::OnFrame() {
    using host::Input;
    using host::Nav;
    if (Input::lastDevice() == host::InputDevice::Pointer) {
        shown = false;
        holding = false;
    }
    if (!TakesKeys()) {
        holding = false;
        SleepWhileQuiet();
        return;
    }
    PlaceOnBoard();
    if (!Input::AnyKeyDown()) {  // no command this frame
        SleepWhileQuiet();
        return;
    }
    const Nav directions[4]{Nav::Up, Nav::Down, Nav::Left, Nav::Right};
    // The three tables share one index, and board y grows upwards: index 0 is Up, step (0, 1),
    // Side::Top.
    const int dx[4]{0, 0, -1, 1}, dy[4]{1, -1, 0, 0};
    const Side sides[4]{Side::Top, Side::Bottom, Side::Left, Side::Right};
    int direction = -1;
    // When several directions go down in one frame the last in the table wins, so Up with Right
    // counts as Right.
    for (int i = 0; i < 4; ++i)
        if (Input::NavDown(directions[i])) direction = i;
    const bool confirm = Input::NavDown(Nav::Confirm);
    const bool cancel = Input::NavDown(Nav::Cancel);
    // Cancel with no chip picked up is left unconsumed for whoever else listens to it.
    if (direction < 0 && !confirm && !(cancel && holding)) return;
    for (Nav n : {Nav::Up, Nav::Down, Nav::Left, Nav::Right, Nav::Confirm}) Input::ConsumeNav(n);
    if (!shown) {
        // The first key only shows where the cursor is.
        shown = true;
        return;
    }
    if (cancel && holding) {
        Input::ConsumeNav(Nav::Cancel);  // put down, not the pause page
        holding = false;
        return;
    }
    // BoosterCut disables the control while it is enabled, so a disabled control makes Confirm
    // choose a chip to cut and blocks swaps.
    const bool swapsAllowed = ControlAssistant::main && ControlAssistant::main->enabled();
    if (confirm) {
        Slot* slot = CellAt(x, y);
        Chip* chip = slot ? slot->GetChip() : nullptr;
        if (!swapsAllowed) {
            if (chip) cutChoice_ = chip;  // the cut booster is up
        } else {
            // A second Confirm puts the chip down; on a cell without a chip nothing is picked up.
            holding = chip != nullptr && !holding;
        }
        return;
    }
    if (holding) {
        // Dropped before the request, so one pick-up gives at most one swap request even if that
        // is refused. The chip is looked up again from the cell, since another may have come there
        // since the pick-up.
        holding = false;
        Slot* slot = CellAt(x, y);
        if (Chip* chip = slot ? slot->GetChip() : nullptr; chip && swapsAllowed) chip->Swap(sides[direction]);
        return;
    }
    Move(dx[direction], dy[direction]);
}

void BoardCursor::Paint(host::Renderer& renderer) {
    // TakesKeys also guarantees the field that is read without a test further down.
    if (!shown || !TakesKeys()) return;
    host::ScreenRect r;
    if (!CellRect(x, y, r)) return;
    const float t = std::max(3.0f, r.w * 0.08f);
    const host::Color ink = holding ? host::Color{0.45f, 1.0f, 0.45f, 1.0f} : host::Color{1.0f, 0.86f, 0.25f, 1.0f};
    auto box = [&](float bx, float by, float bw, float bh, host::Color c) { renderer.FillRect({bx, by, bw, bh}, c); };
    if (holding) box(r.x, r.y, r.w, r.h, {0.45f, 1.0f, 0.45f, 0.22f});
    box(r.x, r.y, r.w, t, ink);
    box(r.x, r.y + r.h - t, r.w, t, ink);
    box(r.x, r.y + t, t, r.h - 2 * t, ink);
    box(r.x + r.w - t, r.y + t, t, r.h - 2 * t, ink);

    // What the keys do, named after the device in hand: under the board, or over it when
    // the screen has no room below.
    const bool pad = host::Input::lastDevice() == host::InputDevice::Controller;
    const std::string hint = UiStrings::Get(pad ? (holding ? "hint.pad.holding" : "hint.pad.board")
                                                : (holding ? "hint.keys.holding" : "hint.keys.board"));
    const float w = static_cast<float>(host::Screen::width()), h = static_cast<float>(host::Screen::height());
    // The bounds start inside out, so the first cell replaces all four. There is at least one, as
    // CellRect has already succeeded for the cursor's cell.
    float top = h, bottom = 0, left = w, right = 0;
    const Field* field = FieldAssistant::main->field.get();
    for (int cy = 0; cy < field->height; ++cy)
        for (int cx = 0; cx < field->width; ++cx)
            if (host::ScreenRect c; CellRect(cx, cy, c)) {
                top = std::min(top, c.y);
                bottom = std::max(bottom, c.y + c.h);
                left = std::min(left, c.x);
                right = std::max(right, c.x + c.w);
            }
    host::TextDraw text;
    text.text = hint;
    // 2.4 % of the shorter screen side, at least 14 pixels: about 26 on a 1920 by 1080 screen,
    // where the hint then needs some 57 free pixels to go below the board.
    text.pixelHeight = std::max(14.0f, std::min(w, h) * 0.024f);
    const bool below = bottom + text.pixelHeight * 2.2f < h;
    text.position = {(left + right) / 2, below ? bottom + text.pixelHeight * 0.6f : top - text.pixelHeight * 0.6f};
    text.alignment = {0.5f, below ? 0.0f : 1.0f};
    text.maxWidth = std::max(right - left, w * 0.5f);
    text.color = {1, 1, 1, 1};
    text.bold = true;
    text.outline = text.pixelHeight * 0.12f;
    text.outlineColor = {0.1f, 0.02f, 0.2f, 1};
    renderer.DrawText(text);
}
