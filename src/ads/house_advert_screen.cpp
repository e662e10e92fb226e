/*
 * Keeps the overlay panel in step with the house advert by polling it each frame. While an advert
 * is up, OnFrame shows the panel and Fill rewrites its texts, bar and button from the advert's
 * current state. Once none is up, it hides the panel and stops polling until the next advert wakes
 * it.
 */
#include "ads/house_advert_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/clock.h"
#include "host/house_adverts.h"
#include "host/ui/button_widget.h"
#include "host/ui/slider_widget.h"
#include "host/ui/text_widget.h"
#include "ui/ui_strings.h"

namespace {

template <class T>
host::Ref<T> Named(host::SceneObject* root, const char* name) {
    // A missing root, object or behaviour gives a null reference, which Fill's users skip, so a
    // panel without one of the widgets still fills the others.
    host::SceneObject* go = root ? root->FindChild(name) : nullptr;
    return go ? go->GetBehaviour<T>() : nullptr;
}

void SetText(const host::Ref<host::TextWidget>& t, const std::string& text) {
    if (host::TextWidget* w = t.Get()) w->text = text;
}

}  // namespace

void HouseAdvertScreen::Close() { host::HouseAdverts::Close(); }

void HouseAdvertScreen::OnFrame() {
    host::SceneObject* p = panel.Get();
    if (!p) return;
    const bool up = host::HouseAdverts::OnScreen().has_value();
    if (up != p->activeFlag()) p->SetActive(up);
    if (up) {
        Fill();
        return;
    }
    // Nothing to show until the next advert comes up.
    SleepFrames();
    // Without this registration the sleeping screen would miss the next advert, since only OnFrame
    // looks for one.
    host::HouseAdverts::WakeOnShow(this);
}

void HouseAdvertScreen::Fill() {
    host::SceneObject* p = panel.Get();
    // The names are searched once, on the first fill; a widget not found then is not looked for
    // again.
    if (!found_) {
        found_ = true;
        headline_ = Named<host::TextWidget>(p, "Headline");
        body_ = Named<host::TextWidget>(p, "Body");
        countdown_ = Named<host::TextWidget>(p, "Countdown");
        progress_ = Named<host::SliderWidget>(p, "Progress");
        close_ = Named<host::ButtonWidget>(p, "AdClose");
    }
    const auto on = host::HouseAdverts::OnScreen();
    if (!on) return;
    const bool video = on->kind == host::HouseAdKind::RewardedVideo;
    const float left = host::HouseAdverts::SecondsLeft();
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when no time is left.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
    SetText(headline_, UiStrings::Get(video ? "advert.videoHeadline" : "advert.headline"));
    SetText(body_, UiStrings::Get(video ? "advert.videoBody" : "advert.body"));
    if (video) {
        SetText(countdown_, host::HouseAdverts::Watched() ? UiStrings::Get("advert.rewardEarned")
                                                          : UiStrings::Format("advert.rewardIn", {seconds}));
    } else {
        SetText(countdown_, host::HouseAdverts::CanClose() ? std::string() : UiStrings::Format("advert.closeIn", {seconds}));
    }
    if (host::SliderWidget* bar = progress_.Get()) {
        bar->sceneObject()->SetActive(video);
        // The bar grows with the time watched: 7.5 of 30 seconds left gives 0.75. A length of zero
        // gives a full bar instead of a division by zero.
        const float shown = on->length > 0 ? 1 - left / on->length : 1;
        bar->SetValue(std::clamp(shown, 0.0f, 1.0f));
    }
    if (host::ButtonWidget* b = close_.Get()) b->interactable = host::HouseAdverts::CanClose();
}
