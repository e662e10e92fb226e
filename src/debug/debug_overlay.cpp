/*
 * Rebuilds the overlay's layout from the debug panel's contents and the screen size whenever it is
 * needed: for painting, for hit testing and for the test whether a point lies on it. Nothing of
 * that layout is kept; the state is `shown` and `pressed`, an index into a freshly built button
 * list. OnFrame turns a press and a release on the same button into an operation on DebugPanel,
 * and the next layout shows the outcome. OnCreate and OnDestroyed bracket the log capture and the
 * claim on the screen area.
 */
#include "debug/debug_overlay.h"

#include <algorithm>
#include <cstddef>

#include "debug/debug_panel.h"
#include "host/input.h"
#include "host/screen.h"

namespace {

constexpr int maxMessages = 6;  // the newest ones; older ones stay in the panel

constexpr host::Color panelColor{0.04f, 0.03f, 0.08f, 0.8f};
constexpr host::Color buttonColor{0.30f, 0.30f, 0.38f, 0.85f};
constexpr host::Color buttonOnColor{0.18f, 0.46f, 0.30f, 0.9f};
constexpr host::Color buttonPressedColor{0.55f, 0.55f, 0.62f, 0.95f};
constexpr host::Color textColor{0.92f, 0.92f, 0.95f, 1};
constexpr host::Color headingColor{1.0f, 0.85f, 0.4f, 1};
constexpr host::Color warningColor{1.0f, 0.86f, 0.3f, 1};
constexpr host::Color errorColor{1.0f, 0.45f, 0.4f, 1};

// A width for `text` at `height` without asking the back end, so the layout (and so which
// button a click hits) is the same with every renderer; generous for the interface font.
float TextWidth(std::string_view text, float height) { return static_cast<float>(text.size()) * height * 0.56f; }

// `text` cut to about `width` pixels at `height`.
std::string Fit(std::string text, float width, float height) {
    // At least 4 characters, so `chars - 3` cannot wrap below zero even when the width is tiny or
    // negative. At height 24 a character counts 13.44 pixels, so 300 pixels hold 22: a longer text
    // keeps 19 and gets three dots.
    const auto chars = static_cast<std::size_t>(std::max(4.0f, width / (height * 0.56f)));
    if (text.size() > chars) text = text.substr(0, chars - 3) + "...";
    return text;
}

// Lays buttons out left to right, wrapping at the panel's right edge.
class Row {
public:
    Row(float left, float right, float top, float height, float gap)
        : left_(left), right_(right), x_(left), y_(top), h_(height), gap_(gap) {}

    host::ScreenRect Place(float width) {
        // The first button of a row never wraps, so one wider than the whole row leaves no empty
        // row above it; it is narrowed to the row's width instead.
        if (x_ > left_ && x_ + width > right_) {
            x_ = left_;
            y_ += h_ + gap_;
        }
        const host::ScreenRect r{x_, y_, std::min(width, right_ - left_), h_};
        x_ += r.w + gap_;
        return r;
    }
    // Without any button placed this is still the bottom of one row.
    float Bottom() const { return y_ + h_; }

private:
    float left_, right_, x_, y_, h_, gap_;
};

}  // namespace

DebugOverlay::Layout DebugOverlay::Lay() {
    const float W = static_cast<float>(host::Screen::width()), H = static_cast<float>(host::Screen::height());
    const float u = std::min(W, H) / 1080.0f;
    Layout l;
    const float th = std::max(12.0f, 24 * u);
    l.textHeight = th;
    const float margin = std::max(6.0f, 12 * u), pad = th * 0.5f, gap = th * 0.3f;
    const float bh = th * 1.5f, line = th * 1.25f;
    const float width = std::min(W - 2 * margin, std::max(320.0f, 640 * u));
    // The height is filled in at the end, once `y` has passed everything laid out.
    l.panel = {margin, margin, width, 0};
    const float left = l.panel.x + pad, right = l.panel.x + width - pad;
    auto button = [&](Row& row, DebugOverlayAction action, std::string label, std::string subject, bool on) {
        const host::ScreenRect r = row.Place(TextWidth(label, th) + 2 * pad);
        l.buttons.push_back({action, r, std::move(label), std::move(subject), on});
    };

    Row controls(left, right, l.panel.y + pad, bh, gap);
    button(controls, DebugOverlayAction::Clear, "Clear", "", false);
    button(controls, DebugOverlayAction::ShowAll, "Show all", "", false);
    button(controls, DebugOverlayAction::HideAll, "Hide all", "", false);
    button(controls, DebugOverlayAction::Lock, DebugPanel::Locked() ? "Locked" : "Lock", "", DebugPanel::Locked());
    float y = controls.Bottom() + gap;

    const auto& values = DebugPanel::Values();
    if (!values.empty()) {
        Row categories(left, right, y, bh, gap);
        // Hidden categories get a button too, as it is the way to show a single one again.
        for (const auto& [category, entries] : values)
            button(categories, DebugOverlayAction::Category, category, category,
                   DebugPanel::IsCategoryVisible(category));
        y = categories.Bottom() + gap;
    }

    // Places one line at the running `y` and moves `y` on, so the order of the calls is the order
    // on the screen.
    auto text = [&](std::string s, const host::Color& color, float indent = 0) {
        l.lines.push_back({Fit(std::move(s), right - left - indent, th), {left + indent, y + line / 2}, color});
        y += line;
    };
    for (const auto& [category, entries] : values) {
        if (!DebugPanel::IsCategoryVisible(category)) continue;
        text(category, headingColor);
        for (const auto& [name, value] : entries) text(name + ": " + value, textColor, pad);
    }

    const auto& messages = DebugPanel::Messages();
    // The comparison keeps the unsigned subtraction from wrapping. With 9 messages `first` is 3,
    // and 3 to 8 are shown.
    const std::size_t first = messages.size() > maxMessages ? messages.size() - maxMessages : 0;
    for (std::size_t i = first; i < messages.size(); ++i) {
        const DebugPanel::Message& m = messages[i];
        // The ignore button at the right end of its message's row.
        const float bw = TextWidth("Ignore", th) + 2 * pad;
        const host::ScreenRect r{right - bw, y + (line - bh * 0.85f) / 2, bw, bh * 0.85f};
        // The subject is the whole message text, not the cut one on the screen, because Ignore
        // compares texts exactly.
        l.buttons.push_back({DebugOverlayAction::Ignore, r, "Ignore", m.text, false});
        const bool error = m.level == host::LogLevel::Error;
        std::string s = m.count > 1 ? "(" + std::to_string(m.count) + ") " : "";
        s += m.text;
        l.lines.push_back({Fit(std::move(s), right - left - bw - gap, th), {left, y + line / 2},
                           error ? errorColor : warningColor});
        // The button can be taller than the line, so the row takes the larger step. At text height
        // 24 that is 36 * 0.85 + 7.2 = 37.8 pixels, not 30.
        y += std::max(line, bh * 0.85f + gap);
    }
    if (messages.size() > maxMessages)
        text("+" + std::to_string(messages.size() - maxMessages) + " older", textColor);

    l.panel.h = std::min(y + pad - l.panel.y, H - 2 * margin);
    // Whatever the panel cannot hold is neither painted nor clickable.
    std::erase_if(l.buttons, [&](const DebugOverlayButton& b) { return b.rect.y + b.rect.h > l.panel.y + l.panel.h; });
    return l;
}

// The toggles ask the panel for its state now instead of trusting `button.on`, which dates from
// the layout.
void DebugOverlay::Press(const DebugOverlayButton& button) {
    switch (button.action) {
        case DebugOverlayAction::Category:
            DebugPanel::ShowCategory(button.subject, !DebugPanel::IsCategoryVisible(button.subject));
            break;
        case DebugOverlayAction::Clear:
            DebugPanel::Clear();
            break;
        case DebugOverlayAction::Ignore:
            DebugPanel::Ignore(button.subject);
            break;
        case DebugOverlayAction::ShowAll:
            DebugPanel::ShowAll();
            break;
        case DebugOverlayAction::HideAll:
            DebugPanel::HideAll();
            break;
        case DebugOverlayAction::Lock:
            DebugPanel::SetLocked(!DebugPanel::Locked());
            break;
    }
}

// The whole panel counts, including the text and the gaps between buttons. Testing `shown` first
// spares the layout while hidden.
bool DebugOverlay::Covers(host::Vector2 point) const { return shown && Lay().panel.Contains(point); }

void DebugOverlay::OnCreate() {
    DebugPanel::CaptureLog();
    // The callback holds `this`, so the claim must be given up in OnDestroyed, before the object
    // is gone.
    host::Input::ClaimScreenArea(this, [this](host::Vector2 point) { return Covers(point); });
}

void DebugOverlay::OnDestroyed() {
    host::Input::ReleaseScreenArea(this);
    DebugPanel::ReleaseLog();
}

void DebugOverlay::OnFrame() {
    if (host::Input::GetKeyDown(host::KeyCode::F1)) {
        shown = !shown;
        // Drops a press under way, so that a release after toggling cannot act on a button.
        pressed = -1;
    }
    if (!shown) return;
    const Layout l = Lay();
    const host::Vector2 at = host::Input::pointerPosition();
    auto hit = [&]() {
        for (std::size_t i = 0; i < l.buttons.size(); ++i)
            if (l.buttons[i].rect.Contains(at)) return static_cast<int>(i);
        return -1;
    };
    // A press beside the buttons stores -1, which no later release can match.
    if (host::Input::GetMouseButtonDown(0)) pressed = hit();
    // Not an else branch: a press and release within one frame are both handled, the press first.
    if (host::Input::GetMouseButtonUp(0)) {
        // A button acts when the press both began and ended on it.
        const int over = hit();
        const int was = pressed;
        pressed = -1;
        // The layout owns copies of the strings, so the subject stays valid while Press removes
        // the message it came from.
        if (over >= 0 && over == was) Press(l.buttons[static_cast<std::size_t>(over)]);
    }
}

void DebugOverlay::Paint(host::Renderer& r) {
    if (!shown) return;
    const Layout l = Lay();
    r.FillRect(l.panel, panelColor);
    // Lay drops the buttons that do not fit but keeps every line, so this clip is what cuts off
    // the text below the panel.
    r.PushClip(l.panel);
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        const DebugOverlayButton& b = l.buttons[i];
        // The pressed colour wins over the colour for a button that is on.
        r.FillRect(b.rect, static_cast<int>(i) == pressed ? buttonPressedColor : b.on ? buttonOnColor : buttonColor);
        host::TextDraw t;
        t.text = b.label;
        t.position = {b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2};
        t.alignment = {0.5f, 0.5f};
        t.pixelHeight = l.textHeight;
        t.color = b.action == DebugOverlayAction::Category && !b.on ? host::Color{0.7f, 0.7f, 0.75f, 1} : textColor;
        r.DrawText(t);
    }
    for (const DebugOverlayLine& line : l.lines) {
        host::TextDraw t;
        t.text = line.text;
        t.position = line.position;
        t.alignment = {0, 0.5f};
        t.align = -1;
        t.pixelHeight = l.textHeight;
        t.color = line.color;
        r.DrawText(t);
    }
    r.PopClip();
}
