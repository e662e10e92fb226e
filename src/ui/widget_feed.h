#pragma once

#include <string>

#include "host/object.h"
#include "host/vector.h"

// Carries what a display behaviour on the same object works out (a counter's label, a star's
// picture, the score bar's value, a notch's place) into the widget there, after every frame's
// updates; with `formatKey` a text is put into that text of the interface ("Score: {0}").
class WidgetFeed : public host::Cloneable<WidgetFeed> {
public:
    enum class Source {
        MoveCounter, Timer, ScoreCounter, TargetScoreCounter, BestScoreCounter, TargetDescriptionDisplay,
        JellyCounter, BlockCounter, SugarCounter, ColorCount, ScoreStar, ScoreBar, ScoreBarNotch, Score, LevelTitle
    };

    Source source = Source::ScoreCounter;
    std::string formatKey;
    // ColorCount: the colour index of the ColorTargetBar above.
    int colorIndex = 0;

    // The source's name as the interface data writes it; false for an unknown name.
    static bool SourceByName(const std::string& name, Source& out);

protected:
    void OnEnabled() override { OnAfterFrame(); }
    void OnAfterFrame() override;

private:
    bool colorKept_ = false;
    host::Color normalColor_;
};
