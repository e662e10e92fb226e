#pragma once

#include <functional>
#include <string>

#include "host/ui/widget.h"

namespace host {

// A button: art sliced over its rectangle (its label and icon are widgets under it), and a
// click, a press and release inside it, that calls `onClick`. `operation` and `argument` name
// what the click does, as the interface data says; the game binds `onClick` from them. A
// disabled button (the behaviour disabled, or `interactable` off) shows greyed and ignores
// the pointer.
class ButtonWidget : public Cloneable<ButtonWidget, Widget> {
public:
    std::string art;   // sliced art; empty paints nothing of its own
    float border = 30;  // reference pixels
    bool interactable = true;
    std::string operation;
    std::string argument;
    std::function<void()> onClick;

    // Whether a click would be taken now.
    bool Clickable() const;
    // What a click does: onClick when the button is clickable.
    void Click();
    bool pressed() const { return pressed_; }

    void Paint(Renderer& renderer, const WidgetPaint& paint) const override;
    bool TakesPointer() const override { return Clickable(); }
    void PointerDown(Vector2 at) override;
    void PointerUp(Vector2 at, bool inside) override;
    void PointerCancel() override { pressed_ = false; }

protected:
    void OnDisabled() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace host
