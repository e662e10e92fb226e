/*
 * Draws the level being edited and turns pointer events into cell coordinates for the callbacks,
 * without changing the level itself. CellSize, CellRect and CellAt form one mapping between cells
 * and pixels, worked out anew from the widget's rectangle and the level's size, so painting and
 * pointing agree. Columns count from the left and rows from the top. Paint works in passes, later
 * ones lying over earlier ones. The pointer methods share `last_`, the last cell reached, which
 * lives from press to release.
 */
#include "editor/editor_board.h"

#include <algorithm>
#include <cmath>

#include "editor/editor_palette.h"
#include "editor/level_document.h"
#include "host/renderer.h"

namespace {

using host::Color;
using host::ScreenRect;
using host::Vector2;

// The four bands lie inside the rectangle, so a cell's frame does not spill over its neighbours.
void Frame(host::Renderer& r, const ScreenRect& c, float t, const Color& colour) {
    r.FillRect({c.x, c.y, c.w, t}, colour);
    r.FillRect({c.x, c.y + c.h - t, c.w, t}, colour);
    r.FillRect({c.x, c.y, t, c.h}, colour);
    r.FillRect({c.x + c.w - t, c.y, t, c.h}, colour);
}

void Triangle(host::Renderer& r, Vector2 a, Vector2 b, Vector2 c, const Color& colour) {
    const host::ScreenVertex v[3] = {{a, colour, {0, 0}}, {b, colour, {1, 0}}, {c, colour, {0, 1}}};
    const int idx[3] = {0, 1, 2};
    r.DrawGeometry({}, {1, 1}, v, idx);
}

// A straight line of `width` pixels from a to b with an arrow head at b.
void Arrow(host::Renderer& r, Vector2 a, Vector2 b, float width, const Color& colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Too short to have a usable direction, and a zero length would divide by zero below.
    if (length < 1) return;
    const Vector2 u{dx / length, dy / length};
    // Perpendicular to the line and half its width long, so adding and subtracting it gives the
    // two sides.
    const Vector2 n{-u.y * width / 2, u.x * width / 2};
    // With a width of 4 the head is 12 long and 10 wide at its base. The shaft ends where the head
    // begins, so a see-through colour is not laid on twice.
    const float head = width * 3;
    const Vector2 base{b.x - u.x * head, b.y - u.y * head};
    const host::ScreenVertex v[4] = {{{a.x + n.x, a.y + n.y}, colour, {0, 0}},
                                     {{base.x + n.x, base.y + n.y}, colour, {1, 0}},
                                     {{base.x - n.x, base.y - n.y}, colour, {1, 1}},
                                     {{a.x - n.x, a.y - n.y}, colour, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawGeometry({}, {length, width}, v, idx);
    Triangle(r, b, {base.x + n.x * 2.5f, base.y + n.y * 2.5f}, {base.x - n.x * 2.5f, base.y - n.y * 2.5f}, colour);
}

bool Has(const std::vector<int2>& cells, int x, int row) {
    return std::find(cells.begin(), cells.end(), int2{x, row}) != cells.end();
}

}  // namespace

float EditorBoard::CellSize() const {
    if (!document) return 0;
    const LevelProfile& p = document->Profile();
    // The smaller ratio keeps cells square and the whole level inside. A 9 x 8 level in 900 x 600
    // pixels gets min(100, 75) = 75.
    return std::min(rect.w / static_cast<float>(p.width), rect.h / static_cast<float>(p.height));
}

// Needs a document, which the callers check. The space left over is split evenly: 9 cells of 75 in
// 900 pixels start 112.5 from the left. Cells outside the level are not refused.
ScreenRect EditorBoard::CellRect(int x, int row) const {
    const LevelProfile& p = document->Profile();
    const float c = CellSize();
    const float ox = rect.x + (rect.w - c * static_cast<float>(p.width)) / 2;
    const float oy = rect.y + (rect.h - c * static_cast<float>(p.height)) / 2;
    return {ox + c * static_cast<float>(x), oy + c * static_cast<float>(row), c, c};
}

std::optional<int2> EditorBoard::CellAt(Vector2 at) const {
    if (!document) return std::nullopt;
    const LevelProfile& p = document->Profile();
    const ScreenRect first = CellRect(0, 0);
    if (first.w <= 0) return std::nullopt;
    // Rounds down instead of towards zero: a point 0.4 cells left of the board gives -1 and is
    // refused, where a plain cast would make it column 0.
    const int x = static_cast<int>(std::floor((at.x - first.x) / first.w));
    const int row = static_cast<int>(std::floor((at.y - first.y) / first.h));
    if (x < 0 || row < 0 || x >= p.width || row >= p.height) return std::nullopt;
    return int2{x, row};
}

void EditorBoard::Paint(host::Renderer& r, const host::WidgetPaint& paint) const {
    if (!document) return;
    const LevelProfile& p = document->Profile();
    const Color white{1, 1, 1, paint.alpha};
    r.FillRect(rect, {0.05f, 0.02f, 0.12f, 0.55f * paint.alpha});
    for (int row = 0; row < p.height; ++row) {
        for (int x = 0; x < p.width; ++x) {
            const ScreenRect c = CellRect(x, row);
            const std::size_t i = LevelProfile::Index(x, row);
            if (!p.slot[i]) {
                // A hole: darker than the board, crossed so it reads as nothing there.
                r.FillRect({c.x + c.w * 0.04f, c.y + c.h * 0.04f, c.w * 0.92f, c.h * 0.92f},
                           {0, 0, 0, 0.45f * paint.alpha});
                Arrow(r, {c.x + c.w * 0.3f, c.y + c.h * 0.3f}, {c.x + c.w * 0.7f, c.y + c.h * 0.7f}, c.w * 0.02f,
                      {1, 1, 1, 0.25f * paint.alpha});
            } else {
                r.DrawSprite((x + row) % 2 == 1 ? "slot_alt" : "slot", c, white);
            }
            // Three or more layers share the third picture.
            if (p.jelly[i] > 0) r.DrawSprite("jelly_" + std::to_string(std::min(p.jelly[i], 3)), c, white);
            // Exits count only on a SugarDrop level; elsewhere they are shown faint.
            if (p.sugarDrop[i])
                r.DrawSprite("sugar_exit", {c.x + c.w * 0.2f, c.y + c.h * 0.62f, c.w * 0.6f, c.h * 0.36f},
                             {1, 1, 1, (p.target == FieldTarget::SugarDrop ? 1.0f : 0.3f) * paint.alpha});
            const ScreenRect inner{c.x + c.w * 0.1f, c.y + c.h * 0.1f, c.w * 0.8f, c.h * 0.8f};
            // Values 1 to 4 hide whatever the cell holds. A branch (5) does not: the chip is drawn
            // first and the branch over it.
            const bool blocked = p.block[i] >= 1 && p.block[i] <= 4;
            if (!blocked) {
                const std::string_view power = PowerupSprite(p.powerup[i], p.chip[i]);
                const std::string_view chip = ChipSprite(p.chip[i]);
                // A powerup's picture replaces the chip's. The question mark is left for chip 0 in
                // an existing slot when neither has a picture.
                if (!power.empty()) r.DrawSprite(power, inner, white);
                else if (!chip.empty()) r.DrawSprite(chip, inner, white);
                else if (p.chip[i] == 0 && p.slot[i]) {
                    host::TextDraw t;
                    t.text = "?";
                    t.position = {c.x + c.w / 2, c.y + c.h / 2};
                    t.alignment = {0.5f, 0.5f};
                    t.pixelHeight = c.h * 0.45f;
                    t.color = {1, 1, 1, 0.35f * paint.alpha};
                    r.DrawText(t);
                }
            }
            if (p.block[i] >= 1 && p.block[i] <= 3) r.DrawSprite("block_" + std::to_string(p.block[i]), c, white);
            else if (p.block[i] == 4) r.DrawSprite("weed", c, white);
            else if (p.block[i] == 5) r.DrawSprite("branch", c, white);
            if (p.generator[i]) {
                // A generator: a small arrow down at the top of the cell.
                const Color gold{1, 0.85f, 0.2f, paint.alpha};
                Triangle(r, {c.x + c.w * 0.38f, c.y + c.h * 0.03f}, {c.x + c.w * 0.62f, c.y + c.h * 0.03f},
                         {c.x + c.w * 0.5f, c.y + c.h * 0.16f}, gold);
            }
        }
    }
    // Walls on the edges between cells.
    const float c = CellSize();
    // A pass of its own, because a wall reaches into the next cell and that cell's slot would
    // paint over it.
    for (int row = 0; row < p.height; ++row) {
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = LevelProfile::Index(x, row);
            const ScreenRect cell = CellRect(x, row);
            // A fifth of a cell thick and centred on the right edge, from 0.9 to 1.1 of the cell's
            // width; `wallH` does the same on the lower edge.
            if (p.wallV[i]) r.DrawSprite("wall", {cell.x + c * 0.9f, cell.y, c * 0.2f, c}, white);
            if (p.wallH[i]) r.DrawSprite("wall", {cell.x, cell.y + c * 0.9f, c, c * 0.2f}, white, 0);
        }
    }
    // Teleports: an arrow from each sending cell to its target.
    for (int row = 0; row < p.height; ++row) {
        for (int x = 0; x < p.width; ++x) {
            const int t = p.teleport[LevelProfile::Index(x, row)];
            if (t <= 0) continue;
            const ScreenRect from = CellRect(x, row);
            // The target is stored as a cell number plus one, leaving 0 for none, with `maxSize`
            // cells to a row whatever the level's width. So 1 means cell (0, 0) and `maxSize` + 3
            // means column 2 of row 1.
            const ScreenRect to = CellRect((t - 1) % LevelProfile::maxSize, (t - 1) / LevelProfile::maxSize);
            Arrow(r, {from.x + from.w / 2, from.y + from.h / 2}, {to.x + to.w / 2, to.y + to.h / 2}, c * 0.07f,
                  {0.2f, 0.95f, 1, 0.9f * paint.alpha});
        }
    }
    for (int row = 0; row < p.height; ++row) {
        for (int x = 0; x < p.width; ++x) {
            // A cell in both lists gets only the fault frame.
            if (Has(faultCells, x, row)) Frame(r, CellRect(x, row), c * 0.08f, {1, 0.15f, 0.15f, paint.alpha});
            else if (Has(warningCells, x, row)) Frame(r, CellRect(x, row), c * 0.06f, {1, 0.7f, 0.1f, paint.alpha});
        }
    }
    // Painted last, so the picked cell stays visible over a fault or warning frame.
    if (picked) Frame(r, CellRect(picked->x, picked->y), c * 0.08f, {0.2f, 0.95f, 1, paint.alpha});
}

void EditorBoard::PointerDown(Vector2 at) {
    last_ = CellAt(at);
    // `last_` is set even without an `onPress`, so dragging and releasing still work.
    if (!last_ || !onPress) return;
    const ScreenRect c = CellRect(last_->x, last_->y);
    const float fx = (at.x - c.x) / c.w, fy = (at.y - c.y) / c.h;
    Edge edge = Edge::None;
    // The outer fifth on the right or at the bottom counts as an edge, and in the corner the
    // nearer edge wins, ties going right. At (0.95, 0.9) it is 0.15 against 0.1, so Right; at
    // (0.85, 0.95) it is Below. A left or upper edge belongs to the neighbour there.
    if (fx > 0.8f && fx - 0.8f >= fy - 0.8f) edge = Edge::Right;
    else if (fy > 0.8f) edge = Edge::Below;
    onPress(last_->x, last_->y, edge);
}

void EditorBoard::PointerDrag(Vector2 at) {
    const auto cell = CellAt(at);
    // Reports a cell on entering it, not on every movement within it. Leaving the board keeps
    // `last_`, so coming back to the same cell reports nothing. Cells jumped over between two
    // events are not filled in.
    if (!cell || cell == last_) return;
    last_ = cell;
    if (onDrag) onDrag(cell->x, cell->y);
}

void EditorBoard::PointerUp(Vector2 at, bool) {
    const auto cell = CellAt(at);
    if (cell) last_ = cell;
    // A release off the board reports the last cell reached on it. If the pointer never touched
    // the board, nothing is reported.
    if (last_ && onRelease) onRelease(last_->x, last_->y);
    last_.reset();
}
