#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/object.h"
#include "host/watched.h"
#include "host/vector.h"
#include "ui/kept_text.h"

namespace host {
class TextWidget;
class Widget;
}

// Carries what a display behaviour on the same object works out (a counter's label, a star's
// picture, the score bar's value, a notch's place) into the widget there, after every frame's
// updates; with a format key a text is put into that text of the interface ("Score: {0}").
// A feed whose widget already shows a watched value (the moves' and the score's labels, a
// star's picture) sleeps until that value or the widget's own changes. Where nothing draws
// (host::Scene::unseen), only a notch's place is carried.
class WidgetFeed : public host::Cloneable<WidgetFeed> {
public:
    enum class Source {
        MoveCounter, Timer, ScoreCounter, TargetScoreCounter, BestScoreCounter, TargetDescriptionDisplay,
        JellyCounter, BlockCounter, SugarCounter, ColorCount, ScoreStar, ScoreBar, ScoreBarNotch, Score, LevelTitle
    };

    Source source() const { return source_; }
    void SetSource(Source source);
    const std::string& formatKey() const { return formatKey_; }
    void SetFormatKey(std::string key);
    // ColorCount: the colour index of the ColorTargetBar above.
    int colorIndex = 0;

    // The source's name as the interface data writes it; false for an unknown name.
    static bool SourceByName(const std::string& name, Source& out);

protected:
    void OnEnabled() override;
    void OnAfterFrame() override;

private:
    Source source_ = Source::ScoreCounter;
    std::string formatKey_;
    // What the feed reads among its own object's behaviours, found again when they change (or
    // the source does): the text widget, the label, and the source's behaviours.
    struct Found {
        host::TextWidget* text = nullptr;
        const std::string* label = nullptr;
        const host::Watched<std::string>* watchedLabel = nullptr;  // the label, when it wakes the feed
        host::Behaviour* source = nullptr;  // the star, the bar, the notch or the timer
        host::Behaviour* widget = nullptr;  // the star's image, the bar's slider, the notch's widget
    };
    const Found& FindOwn(host::SceneObject* go) {
        if (foundVersion_ == go->behavioursVersion() && foundSource_ == source_) return found_;
        return FindOwnAgain(go);
    }
    const Found& FindOwnAgain(host::SceneObject* go);
    std::uint64_t foundVersion_ = 0;
    Source foundSource_ = Source::ScoreCounter;
    Found found_;

    bool colorKept_ = false;
    host::Color normalColor_;
    // What the texts are made from, so that an unchanged value formats nothing: the score,
    // and the format key, the language and the value put in.
    KeptText<int> score_;
    std::string scoreText_;
    bool formatted_ = false;
    std::string formattedKey_;
    bool formattedEng_ = false;
    std::string formattedFrom_;
    std::string formattedText_;
    // A notch's place and what it was worked out from: its share, its star, the three star
    // scores, its width and the bar's.
    struct NotchInputs {
        float position = 0;
        int star = 0;
        std::array<int, 3> starScores{};
        bool hasBar = false;
        float width = 0, barWidth = 0;
        bool SameAs(const NotchInputs& o) const;  // to the bit
    };
    // The bar a notch stands on (the first widget of its parent), found again when the parent
    // or its behaviours change.
    const host::SceneObject* barParent_ = nullptr;
    std::uint64_t barVersion_ = 0;
    const host::Widget* bar_ = nullptr;
    bool notchKept_ = false;
    NotchInputs notchFrom_;
    float notchAt_ = 0;
};
