/*
 * Carries a component's value to the widget that draws it, after the frame's updates. The source
 * chosen for the feed decides both ends: a star's picture goes to an image, a bar's value to a
 * slider, a notch's place to anchors, and the rest to a text. FindOwnAgain looks both ends up and
 * keeps the pointers, and OnAfterFrame compares and writes. Where everything a result depends on
 * can be watched, the feed registers its watches and sleeps; otherwise it runs each frame. A new
 * input to a sleeping branch therefore needs its own watch, or the widget keeps an old value.
 */
#include "ui/widget_feed.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <array>
#include <utility>

#include "host/ui/image_widget.h"
#include "host/ui/slider_widget.h"
#include "host/ui/text_widget.h"
#include "core/level_profile.h"
#include "session/session_assistant.h"
#include "ui/game_settings.h"
#include "ui/best_score_counter.h"
#include "ui/block_counter.h"
#include "ui/color_target_bar.h"
#include "ui/jelly_counter.h"
#include "ui/move_counter.h"
#include "ui/score_bar.h"
#include "ui/score_bar_notch.h"
#include "ui/score_counter.h"
#include "ui/score_star.h"
#include "ui/star_type.h"
#include "ui/sugar_counter.h"
#include "ui/target_description_display.h"
#include "ui/target_score_counter.h"
#include "ui/timer.h"
#include "ui/ui_strings.h"

namespace {

using Source = WidgetFeed::Source;

// The size must match the number of entries. Spare places would hold null names, which
// SourceByName cannot compare with a string.
constexpr std::array<std::pair<const char*, Source>, 15> names{{
    {"MoveCounter", Source::MoveCounter},
    {"Timer", Source::Timer},
    {"ScoreCounter", Source::ScoreCounter},
    {"TargetScoreCounter", Source::TargetScoreCounter},
    {"BestScoreCounter", Source::BestScoreCounter},
    {"TargetDescriptionDisplay", Source::TargetDescriptionDisplay},
    {"JellyCounter", Source::JellyCounter},
    {"BlockCounter", Source::BlockCounter},
    {"SugarCounter", Source::SugarCounter},
    {"ColorCount", Source::ColorCount},
    {"ScoreStar", Source::ScoreStar},
    {"ScoreBar", Source::ScoreBar},
    {"ScoreBarNotch", Source::ScoreBarNotch},
    {"Score", Source::Score},
    {"LevelTitle", Source::LevelTitle},
}};

template <class T>
const std::string* Label(const host::SceneObject* go) {
    const T* t = go->GetBehaviour<T>();
    return t ? &t->label : nullptr;
}

template <class T>
const host::Watched<std::string>* WatchedLabel(const host::SceneObject* go) {
    const T* t = go->GetBehaviour<T>();
    return t ? &t->label : nullptr;
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Where a notch's star stands on the bar: at its star score's share of the third star score,
// but moved along as little as needed so that no two stars overlap (close star scores would
// stack them), and never past the bar's ends.
float SeparatedNotch(const ScoreBarNotch& notch, const host::Widget& widget) {
    const int third = StarScore(StarType::Third);
    // Without a third star score there is nothing to take a share of, so the notch's own position
    // is used.
    if (third <= 0) return Clamp01(notch.position.get());
    std::array<float, 3> at{};
    for (int i = 0; i < 3; ++i)
        at[static_cast<std::size_t>(i)] =
            third > 0 ? Clamp01(static_cast<float>(StarScore(static_cast<StarType>(i))) / static_cast<float>(third)) : 0;
    const host::SceneObject* parent = widget.sceneObject()->parent();
    const host::Widget* bar = parent ? parent->GetBehaviour<host::Widget>() : nullptr;
    // The gap is one star's width as a share of the bar: 40 on a bar of 400 gives 0.1. The cap of
    // a half keeps three stars placeable, at 0, 0.5 and 1. Without a bar of known width the gap is
    // 0 and the plain shares stand.
    const float gap = bar && bar->rect.w > 0 ? std::min(0.5f, widget.rect.w / bar->rect.w) : 0;
    // The pushing below relies on rising places; scores in another order keep their plain shares.
    if (gap > 0 && at[0] <= at[1] && at[1] <= at[2]) {
        // First each star is pushed right off the one before it, then, if the last one passes the
        // end, all are pushed back from there. Scores 900, 950 and 1000 with a gap of 0.1 start at
        // 0.9, 0.95 and 1, go to 0.9, 1.0 and 1.1, and end at 0.8, 0.9 and 1.
        at[1] = std::max(at[1], at[0] + gap);
        at[2] = std::max(at[2], at[1] + gap);
        if (at[2] > 1) {
            at[2] = 1;
            at[1] = std::min(at[1], at[2] - gap);
            at[0] = std::min(at[0], at[1] - gap);
        }
    }
    const int own = static_cast<int>(notch.star.get());
    // Checked before indexing, since the star number is cast from an enum that may hold a value
    // outside its three names.
    if (own < 0 || own > 2) return Clamp01(notch.position.get());
    return Clamp01(at[static_cast<std::size_t>(own)]);
}

}  // namespace

// Floats are compared by their bits so that a NaN equals itself; with == it would differ on every
// pass and the place would be worked out each frame. The price is that 0 and -0 count as
// different, which costs one extra calculation.
bool WidgetFeed::NotchInputs::SameAs(const NotchInputs& o) const {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(position) == bits(o.position) && star == o.star && starScores == o.starScores && hasBar == o.hasBar &&
           bits(width) == bits(o.width) && bits(barWidth) == bits(o.barWidth);
}

bool WidgetFeed::SourceByName(const std::string& name, Source& out) {
    // `out` is written only on a match, so the caller's value survives an unknown name.
    for (const auto& [n, s] : names)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

void WidgetFeed::SetSource(Source source) {
    source_ = source;
    // A sleeping feed watches only the old source's values and would not notice the new choice by
    // itself.
    WakeFrames();
}

void WidgetFeed::SetFormatKey(std::string key) {
    formatKey_ = std::move(key);
    WakeFrames();
}

void WidgetFeed::OnEnabled() {
    // The feed may have gone to sleep before it was disabled. Waking it and running one pass here
    // brings the widget up to date at once, without waiting for the end of the frame.
    WakeFrames();
    OnAfterFrame();
}

// The pointers hold only for the set of behaviours and the source they were looked up with, so
// both are stored beside them. The types put into `source` and `widget` here must be the ones
// OnAfterFrame casts to for the same source.
const WidgetFeed::Found& WidgetFeed::FindOwnAgain(host::SceneObject* go) {
    Found f;
    switch (source_) {
        case Source::ScoreStar:
            f.source = go->GetBehaviour<ScoreStar>();
            f.widget = go->GetBehaviour<host::ImageWidget>();
            break;
        case Source::ScoreBar:
            f.source = go->GetBehaviour<ScoreBar>();
            f.widget = go->GetBehaviour<host::SliderWidget>();
            break;
        case Source::ScoreBarNotch:
            f.source = go->GetBehaviour<ScoreBarNotch>();
            f.widget = go->GetBehaviour<host::Widget>();
            break;
        // Every source not named above is drawn as text. Those that the second switch does not
        // name either, such as LevelTitle, keep a null label here, and OnAfterFrame finds their
        // value itself.
        default:
            f.text = go->GetBehaviour<host::TextWidget>();
            break;
    }
    switch (source_) {
        case Source::MoveCounter: f.watchedLabel = WatchedLabel<MoveCounter>(go); break;
        // The timer's label is a plain string that cannot be watched, so this source stays awake.
        // The timer itself is kept as well, because the warning colour depends on its
        // IsLevelTarget.
        case Source::Timer:
            f.label = Label<Timer>(go);
            f.source = go->GetBehaviour<Timer>();
            break;
        case Source::ScoreCounter: f.watchedLabel = WatchedLabel<ScoreCounter>(go); break;
        case Source::TargetScoreCounter: f.watchedLabel = WatchedLabel<TargetScoreCounter>(go); break;
        case Source::JellyCounter: f.watchedLabel = WatchedLabel<JellyCounter>(go); break;
        case Source::BlockCounter: f.watchedLabel = WatchedLabel<BlockCounter>(go); break;
        case Source::SugarCounter: f.watchedLabel = WatchedLabel<SugarCounter>(go); break;
        case Source::BestScoreCounter:
            if (auto* b = go->GetBehaviour<BestScoreCounter>()) f.watchedLabel = &b->text;
            break;
        case Source::TargetDescriptionDisplay:
            if (auto* d = go->GetBehaviour<TargetDescriptionDisplay>()) f.watchedLabel = &d->text;
            break;
        default: break;
    }
    // Points into the watched string itself; OnAfterFrame later compares this address to tell
    // whether the shown label is the watched one.
    if (f.watchedLabel) f.label = &f.watchedLabel->get();
    found_ = f;
    foundVersion_ = go->behavioursVersion();
    foundSource_ = source_;
    return found_;
}

void WidgetFeed::OnAfterFrame() {
    // A text, a picture or a slider's value is only drawn: where nothing draws, the feed leaves
    // the passes. A notch's place moves its widget, which the screen's claims on the pointer
    // read, so it is kept.
    if (host::Scene::unseen() && source_ != Source::ScoreBarNotch) {
        SleepFrames();
        return;
    }
    host::SceneObject* go = sceneObject();
    const Found& own = FindOwn(go);
    if (source_ == Source::ScoreStar) {
        auto* star = static_cast<ScoreStar*>(own.source);
        auto* image = static_cast<host::ImageWidget*>(own.widget);
        if (star && image) {
            const std::string& picture = star->image.empty() ? star->emptyStar : star->image.get();
            if (image->sprite != picture) image->sprite = picture;
            // Until the star's picture or the image's changes, every frame would find them alike.
            if (!star->image.empty()) {
                star->image.Watch(this);
                image->sprite.Watch(this);
                SleepFrames();
            }
        }
        return;
    }
    if (source_ == Source::ScoreBar) {
        auto* bar = static_cast<ScoreBar*>(own.source);
        auto* slider = static_cast<host::SliderWidget*>(own.widget);
        if (bar && slider) {
            slider->SetValue(bar->value);
            // The slider shows the bar's value until one of them changes.
            bar->value.Watch(this);
            slider->watchedValue().Watch(this);
            SleepFrames();
        }
        return;
    }
    if (source_ == Source::ScoreBarNotch) {
        // The notch stands at its share of the bar: its anchors move, its size stays.
        auto* notch = static_cast<ScoreBarNotch*>(own.source);
        auto* widget = static_cast<host::Widget*>(own.widget);
        if (notch && widget) {
            // Worked out again only when something it is worked out from changed.
            const host::SceneObject* parent = widget->sceneObject()->parent();
            // The bar is looked up again only when the parent is another object or its behaviours
            // changed. Without the version check, bar_ could point to a widget that has been
            // removed.
            if (parent != barParent_ || (parent && parent->behavioursVersion() != barVersion_)) {
                barParent_ = parent;
                barVersion_ = parent ? parent->behavioursVersion() : 0;
                bar_ = parent ? parent->GetBehaviour<host::Widget>() : nullptr;
            }
            const host::Widget* bar = bar_;
            const LevelProfile* level = LevelProfile::main.get();
            // Holds all that SeparatedNotch reads: position, star number, three scores and both
            // widths. Anything new used there must be added here and to SameAs, or the kept place
            // goes stale.
            const NotchInputs from{notch->position,
                                   static_cast<int>(notch->star.get()),
                                   level ? std::array<int, 3>{level->firstStarScore, level->secondStarScore,
                                                              level->thirdStarScore}
                                         : std::array<int, 3>{},
                                   bar != nullptr,
                                   widget->rect.w,
                                   bar ? bar->rect.w : 0};
            // notchKept_ covers the first pass, when notchFrom_ holds no inputs of a finished
            // calculation yet.
            if (!notchKept_ || !from.SameAs(notchFrom_)) {
                notchAt_ = SeparatedNotch(*notch, *widget);
                notchFrom_ = from;
                notchKept_ = true;
            }
            const float x = notchAt_;
            // A placement whose anchors already stand there is left as it is.
            const auto standsAt = [x](const host::WidgetPlacement& p) {
                const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
                return bits(p.anchorMin.x) == bits(x) && bits(p.anchorMax.x) == bits(x);
            };
            if (!standsAt(widget->placement())) {
                host::WidgetPlacement p = widget->placement();
                p.anchorMin.x = p.anchorMax.x = x;
                widget->SetPlacement(p);
            }
            // The landscape placement is optional and separate, so its anchors have to be moved as
            // well; otherwise the notch would stand elsewhere after a turn of the screen.
            if (widget->landscape() && !standsAt(*widget->landscape())) {
                std::optional<host::WidgetPlacement> l = widget->landscape();
                l->anchorMin.x = l->anchorMax.x = x;
                widget->SetLandscape(l);
            }
            // Placed by a layout, the notch and its bar keep their widths until the next one;
            // the rest it stands by wakes it when it changes.
            if (widget->laidOut() && (!bar || bar->laidOut())) {
                host::SceneObject::WakeOnLayout(this);
                notch->position.Watch(this);
                notch->star.Watch(this);
                // The level pointer is watched besides the three scores, because a new level
                // brings its own score fields and the watches on the old ones would say nothing
                // about it.
                LevelProfile::main.Watch(this);
                if (level) {
                    level->firstStarScore.Watch(this);
                    level->secondStarScore.Watch(this);
                    level->thirdStarScore.Watch(this);
                }
                SleepFrames();
            }
        }
        return;
    }
    host::TextWidget* text = own.text;
    if (!text) return;
    // Declared outside the switch because `label` may point to it until the end of the method.
    std::string value;
    const std::string* label = own.label;
    switch (source_) {
        case Source::ColorCount:
            // The nearest ColorTargetBar above the object is the one used, and the climb stops
            // there even when colorIndex is outside 0 to 5. In that case, or with no bar above,
            // the label stays null and the text is left alone.
            for (host::SceneObject* up = go->parent(); up; up = up->parent())
                if (auto* bar = up->GetBehaviour<ColorTargetBar>()) {
                    if (colorIndex >= 0 && colorIndex < 6) label = &bar->counters[static_cast<std::size_t>(colorIndex)];
                    break;
                }
            break;
        case Source::LevelTitle:
            // The current level's own name, in the player's language.
            label = LevelProfile::main ? &(GameSettings::Eng() ? LevelProfile::main->titleEn : LevelProfile::main->titleRu)
                                       : &value;
            break;
        case Source::Score:
            if (SessionAssistant::main) {
                const int score = SessionAssistant::main->score;
                score_.Write(score, scoreText_, [score] { return std::to_string(score); });
                label = &scoreText_;
            } else {
                value = "0";
                label = &value;
            }
            break;
        default: break;
    }
    if (!label) return;
    if (formatKey_.empty()) {
        if (text->text != *label) text->text = *label;
        // The text now reads as the label, and goes on doing so until one of them changes.
        if (own.watchedLabel && label == &own.watchedLabel->get()) {
            own.watchedLabel->Watch(this);
            // The text is watched too, so a change made to it by other code wakes the feed, which
            // writes the label back.
            text->text.Watch(this);
            SleepFrames();
        }
    } else {
        // The language is read anew on each pass and has no watch here, so a formatted text does
        // not sleep even when its label could be watched.
        const bool eng = GameSettings::Eng();
        // The text is built again only when the language, the label or the key differs from the
        // last build. A format "x{0}" with the label "12" gives "x12", which is then reused until
        // one of the three changes.
        if (!formatted_ || eng != formattedEng_ || *label != formattedFrom_ || formatKey_ != formattedKey_) {
            formattedText_ = UiStrings::Format(formatKey_, eng, {*label});
            formattedKey_ = formatKey_;
            formattedEng_ = eng;
            formattedFrom_ = *label;
            formatted_ = true;
        }
        if (text->text != formattedText_) text->text = formattedText_;
    }
    if (source_ == Source::Timer) {
        // The last ten seconds of a running level show in red, as the warning sounds.
        if (!colorKept_) {
            normalColor_ = text->color;
            colorKept_ = true;
        }
        const auto* timer = static_cast<const Timer*>(own.source);
        // The limit matches the warning task, which waits while more than ten seconds are left, so
        // at exactly 10 the text is already red. A timer that shows the level's duration keeps its
        // normal colour.
        const bool warn = timer && !timer->IsLevelTarget && SessionAssistant::main && SessionAssistant::main->timeLeft <= 10;
        text->color = warn ? host::Color{1, 0.35f, 0.3f, 1} : normalColor_;
    }
}
