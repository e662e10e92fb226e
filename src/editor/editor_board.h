#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/int2.h"
#include "host/ui/widget.h"

class LevelDocument;

// The level's board in the editor, drawn with the game's art: every layer of every cell, the
// walls on their edges, teleports as arrows to their targets, and a red frame on each cell a
// fault or warning points at. Presses and drags on it go to the editor by cell.
class EditorBoard : public host::Cloneable<EditorBoard, host::Widget> {
public:
    const LevelDocument* document = nullptr;
    // Cells the check points at (column, row from the top), faults and warnings.
    std::vector<int2> faultCells;
    std::vector<int2> warningCells;
    // A picked cell waiting for its second (a teleport's source, a rectangle's corner).
    std::optional<int2> picked;

    // A press on cell (x, row) that lay near an edge: which edge, for walls.
    enum class Edge { None, Right, Below };
    std::function<void(int x, int row, Edge edge)> onPress;
    std::function<void(int x, int row)> onDrag;
    std::function<void(int x, int row)> onRelease;

    // The screen rectangle of profile cell (x, row).
    host::ScreenRect CellRect(int x, int row) const;
    // The cell under a screen point, or none off the board.
    std::optional<int2> CellAt(host::Vector2 at) const;

    void Paint(host::Renderer& renderer, const host::WidgetPaint& paint) const override;
    bool TakesPointer() const override { return document != nullptr; }
    void PointerDown(host::Vector2 at) override;
    void PointerDrag(host::Vector2 at) override;
    void PointerUp(host::Vector2 at, bool inside) override;

private:
    float CellSize() const;
    std::optional<int2> last_;
};
