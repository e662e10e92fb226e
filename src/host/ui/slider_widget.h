#pragma once

#include <functional>
#include <string>

#include "host/ui/widget.h"
#include "host/watched.h"

namespace host {

// A value between `minValue` and `maxValue` shown along the rectangle. As a `Bar` it is a
// filled bar that the game moves (a score bar); as a `Switch` it has two positions and a
// click flips it (sound on or off); as a `Track` the pointer drags its knob.
class SliderWidget : public Cloneable<SliderWidget, Widget> {
public:
    enum class Style { Bar, Switch, Track };

    Style style = Style::Bar;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Color fillColor{1.0f, 0.72f, 0.18f, 1};
    Color backColor{0.10f, 0.04f, 0.20f, 0.9f};
    // Called after the pointer changed the value (not when code sets it).
    std::function<void()> onValueChanged;

    float value() const { return value_; }
    // The value as a watched one: a display that put it there can sleep until it changes.
    const Watched<float>& watchedValue() const { return value_; }
    // Sets the value, kept within the range (and whole with wholeNumbers); no callback.
    void SetValue(float v);
    // The value as a share of the range, 0 to 1.
    float Fraction() const;
    // What a click does on a switch: the other position, then the callback.
    void Flip();
    bool Clickable() const { return interactable && style != Style::Bar && IsRunning(); }

    void Paint(Renderer& renderer, const WidgetPaint& paint) const override;
    bool TakesPointer() const override { return Clickable(); }
    void PointerDown(Vector2 at) override;
    void PointerDrag(Vector2 at) override;
    void PointerUp(Vector2 at, bool inside) override;

private:
    Watched<float> value_ = 0;
    bool pressed_ = false;
    void DragTo(Vector2 at);
};

}  // namespace host
