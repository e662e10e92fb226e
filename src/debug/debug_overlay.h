#pragma once

#include <string>
#include <vector>

#include "host/renderer.h"
#include "host/screen_painter.h"

// What a button of the debug overlay does.
enum class DebugOverlayAction { Category, Clear, Ignore, ShowAll, HideAll, Lock };

// One button of the debug overlay, where it lies on the screen now.
struct DebugOverlayButton {
    DebugOverlayAction action = DebugOverlayAction::Clear;
    host::ScreenRect rect;
    std::string label;
    std::string subject;  // the category (Category) or the message text (Ignore)
    bool on = false;      // a shown category, a locked panel
};

// One line of text of the debug overlay.
struct DebugOverlayLine {
    std::string text;
    host::Vector2 position;  // left end, vertical centre
    host::Color color;
};

// The debug overlay: a compact see-through panel in the top left corner showing the debug
// panel's values of the shown categories and the captured warnings and errors with their repeat
// counts, with category buttons and clear, ignore, show-all, hide-all and lock buttons. F1 shows
// and hides it; it starts hidden. It reads the pointer only while shown and only over itself.
// While it lives it keeps the log's warnings and errors for the panel.
class DebugOverlay : public host::Cloneable<DebugOverlay, host::ScreenPainter> {
public:
    bool shown = false;

    // Everything the overlay paints for the current screen and panel contents.
    struct Layout {
        host::ScreenRect panel;
        std::vector<DebugOverlayButton> buttons;
        std::vector<DebugOverlayLine> lines;
        float textHeight = 0;
    };
    static Layout Lay();

    // Carries out a button's operation on the debug panel.
    static void Press(const DebugOverlayButton& button);
    // Whether a screen point lies on the overlay (false while hidden).
    bool Covers(host::Vector2 point) const;

    void Paint(host::Renderer& r) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    int pressed = -1;  // the button under the press that has not been released yet
};
