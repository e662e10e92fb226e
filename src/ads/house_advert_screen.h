#pragma once

#include "host/object.h"

namespace host {
class ButtonWidget;
class SliderWidget;
class TextWidget;
}  // namespace host

// Puts the house advert on the screen as the interface's advert overlay, over every page, while
// one of the built-in advert networks shows one: an interstitial with a close button that
// wakes after a few seconds, or a rewarded video with its countdown and a close button that
// ends it early for nothing. The overlay's widgets are found by name: "Headline", "Body",
// "Countdown", "Progress" (a bar) and the button "AdClose".
class HouseAdvertScreen : public host::Cloneable<HouseAdvertScreen> {
public:
    // The overlay panel's object.
    host::Ref<host::SceneObject> panel;

    // The advert's close button: ends the advert when it may be closed.
    static void Close();

protected:
    void OnFrame() override;

private:
    void Fill();
    host::Ref<host::TextWidget> headline_, body_, countdown_;
    host::Ref<host::SliderWidget> progress_;
    host::Ref<host::ButtonWidget> close_;
    bool found_ = false;
};
