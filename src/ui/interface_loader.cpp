/*
 * Builds the interface from JSON: pages.json names the pages, panels and overlays, and each panel
 * file becomes a tree of scene objects with widgets and behaviours. Control goes from Build or
 * Check to BuildAll, then for each file through BuildPanel and the recursive BuildNode. Faults are
 * collected instead of ending the work at the first one, and the UIServer gets the result only
 * when a run adds none. Handlers for button operations are queued in the file's Context and set
 * once its tree stands. The root stays inactive meanwhile, so behaviours wake with their fields
 * filled in.
 */
#include "ui/interface_loader.h"

#include "host/data_file.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/field_target.h"
#include "core/level_directory.h"
#include "core/level_fault.h"
#include "core/level_file.h"
#include "core/level_profile.h"
#include "core/limitation.h"
#include "host/animation.h"
#include "host/animation_clips.h"
#include "host/log.h"
#include "host/object.h"
#include "host/ui/button_widget.h"
#include "host/ui/fade_group.h"
#include "host/ui/image_widget.h"
#include "host/ui/scroll_pane.h"
#include "host/ui/slider_widget.h"
#include "host/ui/text_widget.h"
#include "host/ui/widget.h"
#include "input/booster_cut.h"
#include "ui/back_button_handler.h"
#include "ui/best_score_counter.h"
#include "ui/block_counter.h"
#include "ui/booster_button.h"
#include "ui/booster_list.h"
#include "ui/bs_item_currency_pack.h"
#include "ui/bs_item_pack.h"
#include "ui/button_operations.h"
#include "ui/c_panel.h"
#include "ui/color_target_bar.h"
#include "ui/diver_adode_purchaser.h"
#include "ui/game_pause_object.h"
#include "ui/item_counter.h"
#include "ui/item_mask.h"
#include "ui/jelly_counter.h"
#include "ui/language_button.h"
#include "ui/level_button.h"
#include "ui/level_button_locker.h"
#include "ui/level_counter.h"
#include "ui/level_map_optimizer.h"
#include "ui/limitation_mask.h"
#include "ui/localize_text.h"
#include "ui/localizer.h"
#include "ui/mode_mask.h"
#include "ui/move_counter.h"
#include "ui/calm_motion_button.h"
#include "ui/music_button.h"
#include "ui/mute_icon.h"
#include "ui/score_bar.h"
#include "ui/score_bar_notch.h"
#include "ui/score_counter.h"
#include "ui/score_star.h"
#include "ui/score_star_from_memory.h"
#include "ui/sound_button.h"
#include "ui/star_level_button.h"
#include "ui/sugar_counter.h"
#include "ui/target_description_display.h"
#include "ui/target_score_counter.h"
#include "ui/timer.h"
#include "ui/ui_server.h"
#include "ui/ui_strings.h"
#include "ui/widget_feed.h"

using nlohmann::json;
using Fault = InterfaceLoader::Fault;

namespace {

// What one file's building knows and collects.
struct Context {
    // Relative to the ui folder; FormatFault puts "ui/" in front.
    std::string file;
    std::vector<Fault>* faults = nullptr;
    // Borrowed, like `faults`, so both must outlive the building of the file. It stays null in the
    // context used for pages.json itself, which therefore must not reach CheckOperation.
    const std::set<std::string>* pageNames = nullptr;
    // The folder above ui, where the level grid looks for "levels".
    std::filesystem::path assets;
    // Bindings made once the whole tree stands (names of objects resolved under it).
    std::vector<std::function<void()>> finish;

    // Records the fault and returns: the caller goes on with a default or skips the entry, and
    // BuildAll fails at the end because the list has grown.
    void Fail(const std::string& field, const std::string& message) { faults->push_back({file, field, message}); }
};

// On failure `error` holds a phrase without the file's name, which the caller supplies in its
// Fault. Insisting on an object at the top lets callers look fields up by key straight away.
bool ReadJson(const std::filesystem::path& path, json& out, std::string& error) {
    std::string text;
    if (!host::ReadDataFile(path, host::maxDataFileBytes, text, error)) return false;
    host::JsonProblem problem;
    if (!host::ParseJsonText(text, out, problem)) {
        error = "is not valid JSON: ";
        if (problem.line > 0)
            error += "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": ";
        error += problem.message;
        return false;
    }
    if (!out.is_object()) {
        error = "must hold a JSON object";
        return false;
    }
    return true;
}

// --- Plain values ---------------------------------------------------------------------

bool Number(const json& j, const char* key, float& out, Context& c, const std::string& path) {
    // The contract of the plain readers: false means the field is absent or of the wrong type, and
    // `out` then keeps its value, so a default set by the caller survives. Only the wrong type is
    // a fault here; a caller that requires the field must report its absence itself.
    if (!j.contains(key)) return false;
    if (!j[key].is_number()) {
        c.Fail(path + "." + key, "must be a number");
        return false;
    }
    out = j[key].get<float>();
    return true;
}

bool Flag(const json& j, const char* key, bool& out, Context& c, const std::string& path) {
    if (!j.contains(key)) return false;
    if (!j[key].is_boolean()) {
        c.Fail(path + "." + key, "must be true or false");
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

bool Text(const json& j, const char* key, std::string& out, Context& c, const std::string& path) {
    if (!j.contains(key)) return false;
    if (!j[key].is_string()) {
        c.Fail(path + "." + key, "must be a string");
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

bool Numbers(const json& j, const char* key, std::size_t count, float* out, Context& c, const std::string& path) {
    if (!j.contains(key)) return false;
    const json& v = j[key];
    // The size must match exactly, because callers pass fixed arrays of `count` floats. All
    // elements are checked before the first is copied, so a bad one leaves `out` untouched.
    if (!v.is_array() || v.size() != count ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); })) {
        c.Fail(path + "." + key, "must be an array of " + std::to_string(count) + " numbers");
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = v[i].get<float>();
    return true;
}

bool ColorValue(const json& j, const char* key, host::Color& out, Context& c, const std::string& path) {
    std::string s;
    if (!Text(j, key, s, c, path)) return false;
    // Testing every digit first keeps std::stoi below from throwing, or from accepting a sign or a
    // space as part of a pair. The cast is needed because isxdigit is undefined for negative char
    // values.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
    if (!ok) {
        c.Fail(path + "." + key, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    // Turns the two hex digits at `at` into 0 to 1: "80" is 128, about 0.502. So "#ff8000" gives
    // 1, 0.502, 0 and, having no fourth pair, alpha 1.
    const auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return true;
}

// A text key that must exist in both languages.
bool TextKey(const json& j, const char* key, std::string& out, Context& c, const std::string& path) {
    // Unlike in the plain readers, `out` already holds the key when the lookup below fails. The
    // fault recorded then fails the whole build, so such a key is not put on screen.
    if (!Text(j, key, out, c, path)) return false;
    const auto& all = UiStrings::All();
    const auto it = all.find(out);
    if (it == all.end()) {
        c.Fail(path + "." + key, "text key '" + out + "' is not in ui/strings.json");
        return false;
    }
    if (it->second.en.empty() || it->second.ru.empty()) {
        c.Fail(path + "." + key, "text key '" + out + "' lacks its " + (it->second.en.empty() ? "English" : "Russian") +
                                     " wording");
        return false;
    }
    return true;
}

void CheckKeys(const json& j, const std::set<std::string>& known, Context& c, const std::string& path) {
    // The readers pass over absent fields in silence, so a misspelt name would go unnoticed
    // without this. Any field that code starts to read must also be added to `known`, or files
    // that use it are refused. `j` must be an object, since key() throws on the elements of an
    // array.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.contains(it.key())) c.Fail(path + "." + it.key(), "is not a field of this entry");
}

// --- Placement ------------------------------------------------------------------------

bool Placement(const json& j, host::WidgetPlacement& p, Context& c, const std::string& path) {
    // Accepts two forms, anchors with offsets or `at` with `size`. Fields left out keep what `p`
    // came with, which is how a landscape block can give only its differences. If a file uses both
    // forms, `at` and `size` win because they are applied last.
    float a[4], o[4], at[2], size[2];
    bool any = false;
    if (Numbers(j, "anchors", 4, a, c, path)) {
        p.anchorMin = {a[0], a[1]};
        p.anchorMax = {a[2], a[3]};
        any = true;
    }
    if (Numbers(j, "offsets", 4, o, c, path)) {
        p.offsetMin = {o[0], o[1]};
        p.offsetMax = {o[2], o[3]};
        any = true;
    }
    if (Numbers(j, "at", 2, at, c, path)) {
        // A box of `size` centred on one anchor point.
        p.anchorMin = p.anchorMax = {at[0], at[1]};
        if (!Numbers(j, "size", 2, size, c, path)) {
            c.Fail(path + ".at", "needs a \"size\" beside it");
            return false;
        }
        // Half the size to each side of the point: a size of 200 by 100 gives offsets (-100, -50)
        // and (100, 50).
        p.offsetMin = {-size[0] / 2, -size[1] / 2};
        p.offsetMax = {size[0] / 2, size[1] / 2};
        any = true;
    } else if (j.contains("size")) {
        c.Fail(path + ".size", "needs an \"at\" beside it");
    }
    return any;
}

// --- Behaviours -----------------------------------------------------------------------

template <class T>
T* Ensure(host::SceneObject* go) {
    // Listing the same type twice on an object sets the one instance again instead of adding a
    // second. WidgetFeed entries do not go through here.
    if (T* t = go->GetBehaviour<T>()) return t;
    return go->AddBehaviour<T>();
}

// Finds the object a field names below `go`. This relies on BuildNode adding behaviours after the
// children exist. Null without a fault means the field is absent; a wrong type or an unknown name
// has been reported.
host::SceneObject* ChildNamed(host::SceneObject* go, const json& j, const char* key, Context& c, const std::string& path) {
    std::string name;
    if (!Text(j, key, name, c, path)) return nullptr;
    host::SceneObject* found = go->FindChild(name);
    if (!found) c.Fail(path + "." + key, "no object '" + name + "' under '" + go->name() + "'");
    return found;
}

// Entries that match no object are reported and left out, so the result can be shorter than the
// array. The order of the others is kept.
std::vector<host::Ref<host::SceneObject>> ChildrenNamed(host::SceneObject* go, const json& j, const char* key, Context& c,
                                                        const std::string& path) {
    std::vector<host::Ref<host::SceneObject>> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) {
        c.Fail(path + "." + key, "must be an array of object names");
        return out;
    }
    for (std::size_t i = 0; i < j[key].size(); ++i) {
        const json& n = j[key][i];
        host::SceneObject* found = n.is_string() ? go->FindChild(n.get<std::string>()) : nullptr;
        if (!found) c.Fail(path + "." + key + "[" + std::to_string(i) + "]", "names no object under '" + go->name() + "'");
        else out.push_back(found);
    }
    return out;
}

// The slider of a settings switch: the one on the object, or the child the data names.
host::SliderWidget* SliderOf(host::SceneObject* go, const json& b, Context& c, const std::string& path) {
    // Without the field, an object that has no slider gives null and no fault; only a child named
    // by the data is required to have one.
    if (!b.contains("Slider")) return go->GetBehaviour<host::SliderWidget>();
    host::SceneObject* child = ChildNamed(go, b, "Slider", c, path);
    host::SliderWidget* s = child ? child->GetBehaviour<host::SliderWidget>() : nullptr;
    if (child && !s) c.Fail(path + ".Slider", "'" + child->name() + "' is not a switch");
    return s;
}

// The behaviour T on the object the data names under `go`; none when the field is left out.
template <class T>
host::Ref<T> NamedBehaviour(host::SceneObject* go, const json& j, const char* key, const char* what, Context& c,
                            const std::string& path) {
    // The looked-up object already has its own behaviours, because BuildNode finishes a child
    // before it adds the parent's. When no object was found ChildNamed has reported it, so only an
    // object lacking T is reported here, with `what` as the wording.
    if (!j.contains(key)) return nullptr;
    host::SceneObject* o = ChildNamed(go, j, key, c, path);
    T* t = o ? o->GetBehaviour<T>() : nullptr;
    if (o && !t) c.Fail(path + "." + key, "'" + o->name() + "' is not " + what);
    return t;
}

std::optional<ComparisonOperator> ComparisonFromName(std::string_view n) {
    if (n == "Less") return ComparisonOperator::Less;
    if (n == "Greater") return ComparisonOperator::Greater;
    if (n == "Equal") return ComparisonOperator::Equal;
    if (n == "EqualLess") return ComparisonOperator::EqualLess;
    if (n == "EqualGreater") return ComparisonOperator::EqualGreater;
    return std::nullopt;
}

template <class E, class FromName>
std::vector<E> EnumList(const json& j, const char* key, FromName fromName, Context& c, const std::string& path) {
    // Here an absent field is a fault too, so callers with an optional list test contains first.
    // Unknown names are reported and dropped, while order and duplicates are kept. `fromName` must
    // return an optional, whose nullopt marks an unknown name.
    std::vector<E> out;
    if (!j.contains(key) || !j[key].is_array()) {
        c.Fail(path + "." + key, "must be an array of names");
        return out;
    }
    for (std::size_t i = 0; i < j[key].size(); ++i) {
        const json& n = j[key][i];
        const auto v = n.is_string() ? fromName(n.get<std::string>()) : std::nullopt;
        if (!v) c.Fail(path + "." + key + "[" + std::to_string(i) + "]", "is not a known name");
        else out.push_back(*v);
    }
    return out;
}

bool StarTypeValue(const json& j, const char* key, StarType& out, Context& c, const std::string& path) {
    // The spelling is case-sensitive, and any other word leaves `out` at the behaviour's own
    // default.
    std::string s;
    if (!Text(j, key, s, c, path)) return false;
    if (s == "First") out = StarType::First;
    else if (s == "Second") out = StarType::Second;
    else if (s == "Third") out = StarType::Third;
    else {
        c.Fail(path + "." + key, "must be First, Second or Third");
        return false;
    }
    return true;
}

// Adds one behaviour of the data's "behaviours" list to `go` (its subtree already built).
void AddBehaviourFromData(host::SceneObject* go, const json& b, Context& c, const std::string& path) {
    // Picks the behaviour class by the entry's "type", fills its fields and collects their names
    // in `known` for the CheckKeys call at the end. A new behaviour needs a branch here, and each
    // field it reads must go into `known`.
    std::string type;
    if (!b.is_object() || !Text(b, "type", type, c, path)) {
        c.Fail(path, "must be an object with a \"type\"");
        return;
    }
    std::set<std::string> known{"type"};
    // Generic, so it serves any behaviour type that has an IsLevelTarget member.
    const auto levelTarget = [&](auto* t) {
        known.insert("IsLevelTarget");
        Flag(b, "IsLevelTarget", t->IsLevelTarget, c, path);
    };
    if (type == "MoveCounter") levelTarget(Ensure<MoveCounter>(go));
    else if (type == "Timer") levelTarget(Ensure<Timer>(go));
    else if (type == "SugarCounter") levelTarget(Ensure<SugarCounter>(go));
    else if (type == "JellyCounter") levelTarget(Ensure<JellyCounter>(go));
    else if (type == "BlockCounter") levelTarget(Ensure<BlockCounter>(go));
    else if (type == "ScoreCounter") {
        known.insert("updateSpeed");
        Number(b, "updateSpeed", Ensure<ScoreCounter>(go)->updateSpeed, c, path);
    } else if (type == "ScoreBar") Ensure<ScoreBar>(go);
    else if (type == "ScoreBarNotch") {
        known.insert("star");
        auto* notch = Ensure<ScoreBarNotch>(go);
        StarType star = notch->star;
        StarTypeValue(b, "star", star, c, path);
        notch->star = star;
    } else if (type == "ScoreStar") {
        auto* s = Ensure<ScoreStar>(go);
        known.insert({"starType", "fromCurrentScore", "fullStar", "emptyStar"});
        StarTypeValue(b, "starType", s->starType, c, path);
        Flag(b, "fromCurrentScore", s->fromCurrentScore, c, path);
        Text(b, "fullStar", s->fullStar, c, path);
        Text(b, "emptyStar", s->emptyStar, c, path);
    } else if (type == "TargetScoreCounter") Ensure<TargetScoreCounter>(go);
    else if (type == "BestScoreCounter") Ensure<BestScoreCounter>(go);
    else if (type == "TargetDescriptionDisplay") Ensure<TargetDescriptionDisplay>(go);
    else if (type == "ColorTargetBar") {
        // The six items are the object's first six children, by colour index.
        auto* bar = Ensure<ColorTargetBar>(go);
        // The children's order in the file decides which colour each one shows. With fewer than
        // six the loop stops early, and the fault has already doomed the build.
        if (go->children().size() < 6) c.Fail(path, "a ColorTargetBar needs six children, one per colour");
        for (std::size_t i = 0; i < 6 && i < go->children().size(); ++i) bar->items[i] = go->children()[i];
    } else if (type == "LimitationMask") {
        known.insert("visibleMask");
        // The list is required, but an empty array passes. The same holds for ModeMask below.
        Ensure<LimitationMask>(go)->visibleMask = EnumList<Limitation>(b, "visibleMask", LimitationFromName, c, path);
    } else if (type == "ModeMask") {
        known.insert("visibleMask");
        Ensure<ModeMask>(go)->visibleMask = EnumList<FieldTarget>(b, "visibleMask", FieldTargetFromName, c, path);
    } else if (type == "LevelCounter") {
        known.insert("words");
        auto* l = Ensure<LevelCounter>(go);
        std::string key;
        // Both wordings are fetched together, and only after TextKey has made sure that neither is
        // empty.
        if (TextKey(b, "words", key, c, path)) {
            l->RusText = UiStrings::Get(key, false);
            l->EngText = UiStrings::Get(key, true);
        }
    } else if (type == "StarLevelButton") Ensure<StarLevelButton>(go);
    else if (type == "LevelMapOptimizer") Ensure<LevelMapOptimizer>(go);
    else if (type == "LevelButton") Ensure<LevelButton>(go);
    else if (type == "LevelButtonLocker") {
        // The three lists are optional: a missing one becomes an empty list.
        known.insert({"alwaysUnlocked", "lockedElements", "unlockedElements", "completedElements"});
        auto* l = Ensure<LevelButtonLocker>(go);
        Flag(b, "alwaysUnlocked", l->alwaysUnlocked, c, path);
        l->lockedElements = ChildrenNamed(go, b, "lockedElements", c, path);
        l->unlockedElements = ChildrenNamed(go, b, "unlockedElements", c, path);
        l->completedElements = ChildrenNamed(go, b, "completedElements", c, path);
    } else if (type == "ScoreStarFromMemory") {
        auto* s = Ensure<ScoreStarFromMemory>(go);
        known.insert({"oneStar", "twoStar", "threeStar"});
        Text(b, "oneStar", s->oneStar, c, path);
        Text(b, "twoStar", s->twoStar, c, path);
        Text(b, "threeStar", s->threeStar, c, path);
    } else if (type == "LanguageButton") {
        known.insert("Slider");
        Ensure<LanguageButton>(go)->Slider = SliderOf(go, b, c, path);
    } else if (type == "CalmMotionButton") {
        known.insert("Slider");
        Ensure<CalmMotionButton>(go)->Slider = SliderOf(go, b, c, path);
    } else if (type == "MusicButton") {
        known.insert({"Disable", "Slider"});
        auto* m = Ensure<MusicButton>(go);
        m->Slider = SliderOf(go, b, c, path);
        // Assigned only when the field is given, since ChildNamed returns null for an absent one
        // and would overwrite the member.
        if (b.contains("Disable")) m->Disable = ChildNamed(go, b, "Disable", c, path);
    } else if (type == "SoundButton") {
        known.insert({"Disable", "Slider"});
        auto* s = Ensure<SoundButton>(go);
        s->Slider = SliderOf(go, b, c, path);
        if (b.contains("Disable")) s->Disable = ChildNamed(go, b, "Disable", c, path);
    } else if (type == "WidgetFeed") {
        known.insert({"source", "format", "colorIndex"});
        // Each entry adds a feed of its own rather than reusing one, so an object with two entries
        // gets two feeds.
        auto* feed = go->AddBehaviour<WidgetFeed>();
        std::string source;
        // Starts from the feed's own source, so SetSource has a value to take even when no name
        // could be read.
        WidgetFeed::Source named = feed->source();
        if (!Text(b, "source", source, c, path) || !WidgetFeed::SourceByName(source, named))
            c.Fail(path + ".source", "must name a value the interface shows");
        feed->SetSource(named);
        std::string format;
        // The result is ignored because the format is optional; only a key the strings lack, or
        // one without both wordings, is a fault.
        TextKey(b, "format", format, c, path);
        feed->SetFormatKey(format);
        float index = 0;
        // Cut toward zero: 2.9 becomes index 2.
        if (Number(b, "colorIndex", index, c, path)) feed->colorIndex = static_cast<int>(index);
    } else if (type == "MuteIcon") {
        known.insert({"on", "off", "setting"});
        auto* m = Ensure<MuteIcon>(go);
        m->image = go->GetBehaviour<host::ImageWidget>();
        Text(b, "on", m->on, c, path);
        Text(b, "off", m->off, c, path);
        Text(b, "setting", m->setting, c, path);
        // Tested whether or not the field was given, so leaving it out passes only if the
        // behaviour's default is one of the three.
        if (m->setting != "music" && m->setting != "sound" && m->setting != "language")
            c.Fail(path + ".setting", "must be music, sound or language");
    } else if (type == "LocalizeText") {
        known.insert({"RusText", "EngText"});
        auto* l = Ensure<LocalizeText>(go);
        // On this behaviour the two fields name child objects, one for each language. On Localizer
        // and LevelCounter the members of the same names hold the wordings themselves.
        l->RusText = ChildNamed(go, b, "RusText", c, path);
        l->EngText = ChildNamed(go, b, "EngText", c, path);
    } else if (type == "GamePauseObject") Ensure<GamePauseObject>(go);
    else if (type == "BoosterCut") Ensure<BoosterCut>(go);
    else if (type == "BoosterList") Ensure<BoosterList>(go);
    else if (type == "BoosterButton") {
        // "type" already holds the behaviour's name, so Page or Message comes from "buttonType"
        // and lands in the booster's `type` member.
        known.insert({"boosterItemId", "type", "value", "limitationMask", "buttonType"});
        auto* booster = Ensure<BoosterButton>(go);
        Text(b, "boosterItemId", booster->boosterItemId, c, path);
        Text(b, "value", booster->value, c, path);
        std::string kind;
        if (Text(b, "buttonType", kind, c, path)) {
            if (kind == "Page") booster->type = BoosterButtonType::Page;
            else if (kind == "Message") booster->type = BoosterButtonType::Message;
            else c.Fail(path + ".buttonType", "must be Page or Message");
        }
        // An empty mask is allowed: the button is then never shown.
        if (b.contains("limitationMask"))
            booster->limitationMask = EnumList<Limitation>(b, "limitationMask", LimitationFromName, c, path);
    } else if (type == "DiverAdodePurchaser") {
        known.insert("id");
        Text(b, "id", Ensure<DiverAdodePurchaser>(go)->id, c, path);
    } else if (type == "BSItemPack") {
        known.insert({"packID", "price", "IAP", "title", "description", "priceTag1", "priceTag2", "buyButton",
                      "buyButtonMask", "counterMask", "priseDollars", "priseSeeds", "counter"});
        // The parts are looked up below `go`, so buyButton, the masks and the counter must already
        // have been given to widgets inside the pack. Each part is optional, and its reference is
        // null when the field is left out.
        auto* pack = Ensure<BSItemPack>(go);
        Text(b, "packID", pack->packID, c, path);
        Text(b, "price", pack->price, c, path);
        Flag(b, "IAP", pack->IAP, c, path);
        pack->title = NamedBehaviour<host::TextWidget>(go, b, "title", "a text", c, path);
        pack->description = NamedBehaviour<host::TextWidget>(go, b, "description", "a text", c, path);
        pack->priceTag1 = NamedBehaviour<host::TextWidget>(go, b, "priceTag1", "a text", c, path);
        pack->priceTag2 = NamedBehaviour<host::TextWidget>(go, b, "priceTag2", "a text", c, path);
        pack->buyButton = NamedBehaviour<DiverAdodePurchaser>(go, b, "buyButton", "a purchase button", c, path);
        pack->buyButtonMask = NamedBehaviour<ItemMask>(go, b, "buyButtonMask", "an item mask", c, path);
        pack->counterMask = NamedBehaviour<ItemMask>(go, b, "counterMask", "an item mask", c, path);
        pack->counter = NamedBehaviour<ItemCounter>(go, b, "counter", "an item counter", c, path);
        if (b.contains("priseDollars")) pack->priseDollars = ChildNamed(go, b, "priseDollars", c, path);
        if (b.contains("priseSeeds")) pack->priseSeeds = ChildNamed(go, b, "priseSeeds", c, path);
    } else if (type == "BSItemCurrencyPack") {
        known.insert({"packID", "price", "title", "description", "priceTag", "buyButton"});
        auto* pack = Ensure<BSItemCurrencyPack>(go);
        Text(b, "packID", pack->packID, c, path);
        Text(b, "price", pack->price, c, path);
        pack->title = NamedBehaviour<host::TextWidget>(go, b, "title", "a text", c, path);
        pack->description = NamedBehaviour<host::TextWidget>(go, b, "description", "a text", c, path);
        pack->priceTag = NamedBehaviour<host::TextWidget>(go, b, "priceTag", "a text", c, path);
        pack->buyButton = NamedBehaviour<DiverAdodePurchaser>(go, b, "buyButton", "a purchase button", c, path);
    } else if (type == "ItemCounter") {
        known.insert("itemID");
        Text(b, "itemID", Ensure<ItemCounter>(go)->itemID, c, path);
    } else if (type == "ItemMask") {
        known.insert({"itemID", "mustBe", "value"});
        auto* mask = Ensure<ItemMask>(go);
        Text(b, "itemID", mask->itemID, c, path);
        std::string op;
        if (Text(b, "mustBe", op, c, path)) {
            // An unknown word gives nullopt, which is reported while mustBe keeps its default.
            if (auto v = ComparisonFromName(op)) mask->mustBe = *v;
            else c.Fail(path + ".mustBe", "must be Less, Greater, Equal, EqualLess or EqualGreater");
        }
        float value = 0;
        if (Number(b, "value", value, c, path)) mask->value = static_cast<int>(value);
    } else {
        c.Fail(path + ".type", "'" + type + "' is not a behaviour the interface knows");
        // Leaves before CheckKeys: with the type unknown, each of its fields would be reported as
        // foreign as well.
        return;
    }
    CheckKeys(b, known, c, path);
}

// --- Operations -----------------------------------------------------------------------

bool CheckOperation(const std::string& op, const std::string& arg, bool hasArg, Context& c, const std::string& path,
                    const char* opField) {
    // Checks an operation against the ButtonOperations table while loading, so a wrong name in the
    // data shows up before anyone presses the button. `opField` is the name the field has in the
    // file, which differs between buttons, sliders and the back handler. True means only that the
    // operation exists: argument faults are recorded without changing the result.
    const ButtonOperations::Entry* e = ButtonOperations::Find(op);
    if (!e) {
        c.Fail(path + "." + opField, "'" + op + "' is not an operation a button can call");
        return false;
    }
    using A = ButtonOperations::Argument;
    if (e->argument == A::None && hasArg) c.Fail(path + ".arg", "'" + op + "' takes no argument");
    // Optional takes both cases, None is dealt with above, and the remaining kinds need an
    // argument. The value tests below run only when one was given, so its absence is not reported
    // twice.
    if (e->argument != A::None && e->argument != A::Optional && !hasArg) c.Fail(path + ".arg", "'" + op + "' needs an argument");
    if (e->argument == A::Page && hasArg && !c.pageNames->contains(arg))
        c.Fail(path + ".arg", "'" + arg + "' is not a page of ui/pages.json");
    if (e->argument == A::Bool && hasArg && arg != "true" && arg != "false") c.Fail(path + ".arg", "must be \"true\" or \"false\"");
    return true;
}

// --- Widgets --------------------------------------------------------------------------

host::SceneObject* BuildNode(const json& j, host::SceneObject* parent, Context& c, const std::string& path);

// Fills `go` with one button for each level that loads, made from the "button" template, then
// makes `go` as tall as its rows. BuildNode calls this for a grid and is called back for every
// button, so the template can have children and behaviours like any other widget.
void BuildLevelGrid(const json& j, host::SceneObject* go, Context& c, const std::string& path) {
    float cell[2] = {240, 240};
    float columns = 4, top = 40;
    Numbers(j, "cell", 2, cell, c, path);
    Number(j, "columns", columns, c, path);
    Number(j, "top", top, c, path);
    if (columns < 1) c.Fail(path + ".columns", "must be at least 1");
    if (!j.contains("button") || !j["button"].is_object()) {
        c.Fail(path + ".button", "must be the widget of one level's button");
        return;
    }
    // At least 1 even after the fault above, because the row and column below divide by it.
    // Fractions are cut: 4.7 columns become 4.
    const int cols = std::max(1, static_cast<int>(columns));
    const std::vector<int>& levels = LevelDirectory::Levels();
    int index = 0;
    for (int number : levels) {
        LevelFileResult loaded = LoadLevelFile(c.assets / "levels" / LevelFileName(number));
        // A level that cannot be loaded is logged and skipped rather than made a fault, so one bad
        // level does not bring down the interface. `index` stays put, and the next level takes the
        // free place.
        if (!loaded.Ok()) {
            host::Log::Warning(loaded.faults.empty() ? "level " + std::to_string(number) + " cannot be loaded"
                                                     : FormatLevelFault(loaded.faults.front()));
            continue;
        }
        // Rows run left to right, then right to left, so the path between levels winds.
        const int row = index / cols, col = index % cols;
        // With 4 columns, index 5 is row 1, col 1 and is shown in column 2; that row reads 7, 6,
        // 5, 4 from the left.
        const int shown = row % 2 == 0 ? col : cols - 1 - col;
        // Copied because the name is written into it. A fault in the template is therefore
        // recorded again for every level.
        json node = j["button"];
        // The name is the place on the map counted from 1, not the level's number: levels 1, 2 and
        // 4 get buttons 1, 2 and 3.
        node["name"] = std::to_string(index + 1);
        host::SceneObject* b = BuildNode(node, go, c, path + ".button");
        if (!b) return;
        if (auto* w = b->GetBehaviour<host::Widget>()) {
            // The centre of the cell, with x as a fraction of the grid's width and y as a
            // distance. In 4 columns of cells 240 high with top 40, shown 1 in row 2 gives x 0.375
            // and y 40 + 2.5 * 240 = 640.
            const float x = (static_cast<float>(shown) + 0.5f) / static_cast<float>(cols);
            const float y = top + (static_cast<float>(row) + 0.5f) * cell[1];
            // The button fills 90% of its cell, 0.45 to each side of the centre. This replaces any
            // placement in the template, and its landscape placement is dropped too so that the
            // grid position holds in both orientations.
            w->SetPlacement({{x, 0}, {x, 0}, {-cell[0] * 0.45f, y - cell[1] * 0.45f}, {cell[0] * 0.45f, y + cell[1] * 0.45f}});
            w->SetLandscape(std::nullopt);
        }
        // Reuses a LevelButton the template may already list. The tree is still inactive, so the
        // profile is in place before the button wakes.
        auto* lb = Ensure<LevelButton>(b);
        lb->profile = loaded.profile;
        ++index;
    }
    // The content is as tall as its rows.
    if (auto* w = go->GetBehaviour<host::Widget>()) {
        // Rounded up: 9 levels in 4 columns make (9 + 3) / 4 = 3 rows. With top 40 and cells 240
        // high the height is 80 + 720 = 800, leaving `top` free at both ends.
        const int rows = (index + cols - 1) / cols;
        w->SetPlacement({{0, 0}, {1, 0}, {0, 0}, {0, top * 2 + static_cast<float>(rows) * cell[1]}});
        w->SetLandscape(std::nullopt);
    }
}

// Turns one JSON widget into an object under `parent`; null only when `j` is not an object. The
// order matters: the widget itself, placement and common fields, children, then the behaviours
// that look those children up, then the value feed. Faults do not stop it, so the result may be
// incomplete, and the callers of BuildAll destroy the tree in that case.
host::SceneObject* BuildNode(const json& j, host::SceneObject* parent, Context& c, const std::string& path) {
    if (!j.is_object()) {
        c.Fail(path, "must be an object");
        return nullptr;
    }
    std::string name, type = "frame";
    if (!Text(j, "name", name, c, path) || name.empty()) {
        c.Fail(path + ".name", "every widget needs a name");
        // Building goes on under "?", so faults inside this widget come out in the same run.
        name = "?";
    }
    Text(j, "type", type, c, path);
    // The name stands beside the index, as in widgets[0](Title).children[2], so a fault can be
    // found in the file without counting entries.
    const std::string here = path + "(" + name + ")";
    // Fields every widget type accepts; each branch below adds its own. A field that belongs to
    // another type is thus reported by CheckKeys at the end.
    std::set<std::string> known{"name",   "type",          "anchors", "offsets",  "at",         "size",       "landscape",
                                "color",  "blocksPointer", "active",  "children", "behaviours", "flowColumns"};
    host::SceneObject* go = host::SceneObject::Create(name);
    go->SetParent(parent, false);

    host::Widget* w = nullptr;
    // A bound value is carried into the widget after the behaviours that work it out, so that
    // it is there the moment they are.
    std::optional<WidgetFeed> feedSpec;
    if (type == "frame") {
        w = go->AddBehaviour<host::Widget>();
    } else if (type == "text") {
        auto* t = go->AddBehaviour<host::TextWidget>();
        w = t;
        known.insert({"text", "bind", "format", "fontSize", "minFontSize", "bold", "align", "wrap", "outline",
                      "colorIndex"});
        std::string key;
        if (TextKey(j, "text", key, c, here)) {
            auto* l = go->AddBehaviour<Localizer>();
            l->RusText = UiStrings::Get(key, false);
            l->EngText = UiStrings::Get(key, true);
            l->SetText(t);
            // Set directly as well, so the text has its wording before the Localizer has run.
            t->text = UiStrings::Get(key);
        }
        std::string bind;
        if (Text(j, "bind", bind, c, here)) {
            // Points into feedSpec, not at a behaviour on the object: the finished settings are
            // copied onto `go` near the end of BuildNode.
            WidgetFeed* feed = &feedSpec.emplace();
            WidgetFeed::Source named = feed->source();
            if (!WidgetFeed::SourceByName(bind, named)) c.Fail(here + ".bind", "'" + bind + "' is not a value the interface shows");
            feed->SetSource(named);
            std::string format;
            TextKey(j, "format", format, c, here);
            feed->SetFormatKey(format);
            float index = 0;
            if (Number(j, "colorIndex", index, c, here)) feed->colorIndex = static_cast<int>(index);
        } else if (j.contains("format")) {
            c.Fail(here + ".format", "needs a \"bind\" beside it");
        }
        Number(j, "fontSize", t->fontSize, c, here);
        Number(j, "minFontSize", t->minFontSize, c, here);
        Flag(j, "bold", t->bold, c, here);
        Flag(j, "wrap", t->wrap, c, here);
        Number(j, "outline", t->outline, c, here);
        std::string align;
        if (Text(j, "align", align, c, here)) {
            if (align == "left") t->align = -1;
            else if (align == "right") t->align = 1;
            else if (align == "center") t->align = 0;
            else c.Fail(here + ".align", "must be left, center or right");
        }
    } else if (type == "image") {
        auto* im = go->AddBehaviour<host::ImageWidget>();
        w = im;
        known.insert({"sprite", "border", "keepAspect", "bind"});
        std::string sprite;
        if (Text(j, "sprite", sprite, c, here)) im->sprite = sprite;
        Number(j, "border", im->border, c, here);
        Flag(j, "keepAspect", im->keepAspect, c, here);
        std::string bind;
        if (Text(j, "bind", bind, c, here)) {
            WidgetFeed* feed = &feedSpec.emplace();
            WidgetFeed::Source named = feed->source();
            const bool isValue = WidgetFeed::SourceByName(bind, named);
            feed->SetSource(named);
            // Covers both an unknown name and a value that exists but that an image cannot show.
            if (!isValue || named != WidgetFeed::Source::ScoreStar)
                c.Fail(here + ".bind", "an image shows only a ScoreStar");
        }
    } else if (type == "button") {
        auto* b = go->AddBehaviour<host::ButtonWidget>();
        w = b;
        // The default for buttons; the common "blocksPointer" field, read further down, can still
        // turn it off.
        b->blocksPointer = true;
        known.insert({"art", "border", "onClick", "arg", "label", "icon", "labelSize"});
        Text(j, "art", b->art, c, here);
        Number(j, "border", b->border, c, here);
        const bool hasArg = Text(j, "arg", b->argument, c, here);
        // Only checked here. The click handler is set from b->operation after the whole panel has
        // been built.
        if (Text(j, "onClick", b->operation, c, here)) CheckOperation(b->operation, b->argument, hasArg, c, here, "onClick");
        std::string icon, label;
        const bool hasIcon = Text(j, "icon", icon, c, here);
        const bool hasLabel = j.contains("label");
        if (hasIcon) {
            host::SceneObject* i = host::SceneObject::Create("Icon");
            i->SetParent(go, false);
            auto* im = i->AddBehaviour<host::ImageWidget>();
            im->sprite = icon;
            im->keepAspect = true;
            // Beside a label the icon spans 0.04 to 0.30 of the width and the label starts at
            // 0.30. Alone it spans 0.16 to 0.84, and a label without an icon starts at 0.08.
            // Change these values together, or the two overlap.
            im->SetPlacement({hasLabel ? host::Vector2{0.04f, 0.16f} : host::Vector2{0.16f, 0.16f},
                              hasLabel ? host::Vector2{0.30f, 0.84f} : host::Vector2{0.84f, 0.84f}});
        }
        if (hasLabel && TextKey(j, "label", label, c, here)) {
            host::SceneObject* l = host::SceneObject::Create("Label");
            l->SetParent(go, false);
            auto* t = l->AddBehaviour<host::TextWidget>();
            t->text = UiStrings::Get(label);
            t->SetPlacement({hasIcon ? host::Vector2{0.30f, 0.14f} : host::Vector2{0.08f, 0.14f}, {0.94f, 0.86f}});
            t->fontSize = 56;
            t->minFontSize = 22;
            // A label is a word or two: smaller on one line rather than broken in two.
            t->wrap = false;
            Number(j, "labelSize", t->fontSize, c, here);
            auto* loc = l->AddBehaviour<Localizer>();
            loc->RusText = UiStrings::Get(label, false);
            loc->EngText = UiStrings::Get(label, true);
            loc->SetText(t);
        }
    } else if (type == "switch" || type == "bar" || type == "track") {
        auto* s = go->AddBehaviour<host::SliderWidget>();
        w = s;
        s->style = type == "switch" ? host::SliderWidget::Style::Switch
                   : type == "bar"  ? host::SliderWidget::Style::Bar
                                    : host::SliderWidget::Style::Track;
        // A bar only shows a value, while a switch or a track must take presses itself.
        // CheckPageButtonNames makes the same distinction.
        if (type != "bar") s->blocksPointer = true;
        known.insert({"onChange", "fill", "back", "bind"});
        ColorValue(j, "fill", s->fillColor, c, here);
        ColorValue(j, "back", s->backColor, c, here);
        std::string op, bind;
        if (Text(j, "onChange", op, c, here)) {
            // Passed as having no argument, so an operation that needs one is reported for a
            // slider.
            CheckOperation(op, "", false, c, here, "onChange");
            // Waits until the panel is complete. The raw pointers are still good then, because
            // buildFile runs the list before anything in the tree can be destroyed.
            c.finish.push_back([s, op, go] { s->onValueChanged = ButtonOperations::Bind(op, "", go); });
        }
        if (Text(j, "bind", bind, c, here)) {
            WidgetFeed* feed = &feedSpec.emplace();
            WidgetFeed::Source named = feed->source();
            const bool isValue = WidgetFeed::SourceByName(bind, named);
            feed->SetSource(named);
            if (!isValue || named != WidgetFeed::Source::ScoreBar)
                c.Fail(here + ".bind", "a bar shows only a ScoreBar");
        }
    } else if (type == "scroll") {
        auto* p = go->AddBehaviour<host::ScrollPane>();
        w = p;
        p->blocksPointer = true;
    } else if (type == "levelGrid") {
        // Only the frame is made here. The level buttons follow after the common fields and listed
        // children, because BuildLevelGrid replaces this widget's placement with one that fits the
        // rows.
        w = go->AddBehaviour<host::Widget>();
        known.insert({"cell", "columns", "top", "button"});
    } else {
        c.Fail(here + ".type", "'" + type + "' is not a widget type (frame, text, image, button, switch, bar, track, "
                                            "scroll, levelGrid)");
        // An unknown type still gets a plain widget, because the code below uses `w` without a
        // null check and can then report further faults.
        w = go->AddBehaviour<host::Widget>();
    }

    host::WidgetPlacement portrait = w->placement();
    Placement(j, portrait, c, here);
    w->SetPlacement(portrait);
    if (j.contains("landscape")) {
        const json& l = j["landscape"];
        // Begins as a copy of the portrait placement set above: a block with only "offsets" keeps
        // the portrait anchors.
        host::WidgetPlacement p = w->placement();
        if (!l.is_object()) c.Fail(here + ".landscape", "must be an object with anchors and offsets");
        else {
            CheckKeys(l, {"anchors", "offsets", "at", "size"}, c, here + ".landscape");
            Placement(l, p, c, here + ".landscape");
        }
        w->SetLandscape(p);
    }
    ColorValue(j, "color", w->color, c, here);
    Flag(j, "blocksPointer", w->blocksPointer, c, here);
    float columns = 0;
    if (Number(j, "flowColumns", columns, c, here)) {
        // The range is tested before the fraction is cut, so 12.5 is refused while 3.5 becomes 3.
        if (columns < 1 || columns > 12) c.Fail(here + ".flowColumns", "must be from 1 to 12");
        else w->SetFlowColumns(static_cast<int>(columns));
    }
    bool active = true;
    if (Flag(j, "active", active, c, here)) go->SetActive(active);

    if (j.contains("children")) {
        if (!j["children"].is_array()) c.Fail(here + ".children", "must be an array of widgets");
        else
            for (std::size_t i = 0; i < j["children"].size(); ++i)
                BuildNode(j["children"][i], go, c, here + ".children[" + std::to_string(i) + "]");
    }
    // Before the behaviours, so that those listed on the grid can find the level buttons by name.
    if (type == "levelGrid") BuildLevelGrid(j, go, c, here);
    if (j.contains("behaviours")) {
        // Must follow the children: many behaviours resolve them by name, and ColorTargetBar takes
        // them by position.
        if (!j["behaviours"].is_array()) c.Fail(here + ".behaviours", "must be an array");
        else
            for (std::size_t i = 0; i < j["behaviours"].size(); ++i)
                AddBehaviourFromData(go, j["behaviours"][i], c, here + ".behaviours[" + std::to_string(i) + "]");
    }
    if (feedSpec) go->AddBehaviour<WidgetFeed>(*feedSpec);
    // A button without an operation gets no handler here, which leaves onClick to a behaviour such
    // as DiverAdodePurchaser.
    if (auto* b = go->GetBehaviour<host::ButtonWidget>(); b && !b->operation.empty())
        c.finish.push_back([b, go] { b->onClick = ButtonOperations::Bind(b->operation, b->argument, go); });
    CheckKeys(j, known, c, here);
    return go;
}

// --- Panels and pages -----------------------------------------------------------------

host::SceneObject* BuildPanel(const std::string& name, const json& j, host::SceneObject* root, Context& c, bool isPanel) {
    // Builds the object for one panel or overlay file: a widget with a fade group and an
    // animation, then the shade, the clock and back handlers if asked for, and the file's widgets.
    // Only panels get a CPanel with its show and hide clips; overlays go without. The object is
    // returned even when faults were recorded.
    CheckKeys(j, {"version", "show", "hide", "gameClock", "back", "blocksPointer", "widgets", "background"}, c, "");
    host::SceneObject* go = host::SceneObject::Create(name);
    go->SetParent(root, false);
    auto* frame = go->AddBehaviour<host::Widget>();
    go->AddBehaviour<host::FadeGroup>();
    go->AddBehaviour<host::Animation>();
    if (isPanel) {
        auto* panel = go->AddBehaviour<CPanel>();
        Text(j, "show", panel->show, c, "");
        Text(j, "hide", panel->hide, c, "");
        // An empty name passes as no clip. Others must be among the clips BuildAll loaded before
        // the first panel. Walking by address lets the fault say which of the two fields was
        // wrong.
        for (const std::string* clip : {&panel->show, &panel->hide})
            if (!clip->empty() && !host::AnimationClips::Find(*clip))
                c.Fail(clip == &panel->show ? "show" : "hide", "no clip '" + *clip + "' in ui/clips");
    }
    Flag(j, "blocksPointer", frame->blocksPointer, c, "");
    // A full-screen shade behind the panel's widgets.
    host::Color shade{0, 0, 0, 0};
    if (ColorValue(j, "background", shade, c, "")) {
        // Made before the file's widgets so that they are drawn over it. It takes the pointer too,
        // so a press beside the widgets does not reach what lies behind the panel.
        host::SceneObject* bg = host::SceneObject::Create("Shade");
        bg->SetParent(go, false);
        auto* image = bg->AddBehaviour<host::ImageWidget>();
        image->color = shade;
        image->blocksPointer = true;
    }
    bool clock = false;
    // A false value is the same as none. With true, the added object is enabled along with the
    // panel, and so the game clock runs while the panel is shown.
    if (Flag(j, "gameClock", clock, c, "") && clock) go->AddBehaviour<GamePauseObject>();
    if (j.contains("back")) {
        const json& b = j["back"];
        if (!b.is_object()) c.Fail("back", "must be an object");
        else {
            // Fields the file leaves out keep the handler's defaults. Page and Operation are
            // checked now, so a wrong name fails the load instead of the first press of the back
            // button.
            CheckKeys(b, {"Page", "QuitGame", "ShowPreviesPage", "Operation", "Argument"}, c, "back");
            auto* h = go->AddBehaviour<BackButtonHandler>();
            if (Text(b, "Page", h->Page, c, "back") && !c.pageNames->contains(h->Page))
                c.Fail("back.Page", "'" + h->Page + "' is not a page of ui/pages.json");
            Flag(b, "QuitGame", h->QuitGame, c, "back");
            Flag(b, "ShowPreviesPage", h->ShowPreviesPage, c, "back");
            const bool hasArg = Text(b, "Argument", h->Argument, c, "back");
            if (Text(b, "Operation", h->Operation, c, "back"))
                CheckOperation(h->Operation, h->Argument, hasArg, c, "back", "Operation");
        }
    }
    // Required even when the panel has no widgets, in which case it must be an empty array.
    if (!j.contains("widgets") || !j["widgets"].is_array()) c.Fail("widgets", "must be an array of widgets");
    else
        for (std::size_t i = 0; i < j["widgets"].size(); ++i)
            BuildNode(j["widgets"][i], go, c, "widgets[" + std::to_string(i) + "]");
    return go;
}

// Button names must be unique on every page: they are what a script presses.
void CheckPageButtonNames(const std::vector<Page>& pages, const std::map<std::string, host::SceneObject*>& panels,
                          std::vector<Fault>& faults) {
    // A std::function because the lambda calls itself. It walks a panel's tree and notes each
    // button, switch and track under its name; bars are passed over since they are not pressed.
    // The panels of one page share `seen`, so a clash between two files is found as well as one
    // inside a file.
    std::function<void(host::SceneObject*, std::map<std::string, std::string>&, const std::string&, const std::string&)>
        walk = [&](host::SceneObject* go, std::map<std::string, std::string>& seen, const std::string& panel,
                   const std::string& page) {
            auto* b = go->GetBehaviour<host::ButtonWidget>();
            auto* s = go->GetBehaviour<host::SliderWidget>();
            if (b || (s && s->style != host::SliderWidget::Style::Bar)) {
                // emplace keeps the first entry, so the fault is filed under the later panel and
                // it->second names the earlier one.
                auto [it, fresh] = seen.emplace(go->name(), panel);
                if (!fresh)
                    faults.push_back({"panels/" + panel + ".json", go->name(),
                                      "a second button named '" + go->name() + "' on the page '" + page +
                                          "' (the other is in " + it->second + ")"});
            }
            for (host::SceneObject* ch : go->children()) walk(ch, seen, panel, page);
        };
    for (const Page& page : pages) {
        // New for every page, so two pages may use the same name. A panel that appears on several
        // pages is walked once for each, and a clash inside it is reported for each.
        std::map<std::string, std::string> seen;
        for (std::string entry : page.panels) {
            // Entries marked with "?" take no part in this check, so their buttons may repeat
            // names from the page's other panels.
            if (entry.starts_with("?")) continue;
            // A name can be missing from the map when its file could not be read or it is not a
            // listed panel; both have their own faults.
            const auto it = panels.find(entry);
            if (it != panels.end()) walk(it->second, seen, entry, page.name);
        }
    }
}

// The work shared by Build and Check. Clips load first because panels check their show and hide
// names against them, and pages come before panels because operations and back handlers check page
// names. Only clips that fail to load, an unreadable pages.json or a missing page table end it
// early. Whatever was built stays under `root` even on false, so the caller must destroy it.
bool BuildAll(const std::filesystem::path& uiDir, host::SceneObject* root, UIServer* server, std::vector<Fault>& faults) {
    // The caller's list may already hold faults, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = faults.size();
    json pagesJson;
    std::string error;
    // The folder is optional: only one that exists and fails to load ends the build.
    if (std::filesystem::is_directory(uiDir / "clips") && !host::AnimationClips::LoadFolder(uiDir / "clips", error)) {
        faults.push_back({"clips", "", error});
        return false;
    }
    if (!ReadJson(uiDir / "pages.json", pagesJson, error)) {
        faults.push_back({"pages.json", "", error});
        return false;
    }
    Context top;
    top.file = "pages.json";
    top.faults = &faults;
    CheckKeys(pagesJson, {"version", "defaultPage", "panels", "overlays", "pages", "ratePanel", "noticePanel"}, top, "");
    std::vector<Page> pages;
    std::set<std::string> pageNames;
    if (!pagesJson.contains("pages") || !pagesJson["pages"].is_array()) {
        top.Fail("pages", "must be an array of pages");
        return false;
    }
    for (std::size_t i = 0; i < pagesJson["pages"].size(); ++i) {
        const json& p = pagesJson["pages"][i];
        const std::string path = "pages[" + std::to_string(i) + "]";
        Page page;
        if (!p.is_object() || !Text(p, "name", page.name, top, path) || page.name.empty()) {
            top.Fail(path + ".name", "every page needs a name");
            continue;
        }
        CheckKeys(p, {"name", "panels"}, top, path);
        // The second page of a name is reported but still kept, so its panel list is checked as
        // well.
        if (!pageNames.insert(page.name).second) top.Fail(path + ".name", "a second page named '" + page.name + "'");
        if (p.contains("panels") && p["panels"].is_array()) {
            for (const json& e : p["panels"])
                if (e.is_string()) page.panels.push_back(e.get<std::string>());
                else top.Fail(path + ".panels", "must be an array of panel names");
        } else {
            top.Fail(path + ".panels", "must be an array of panel names");
        }
        pages.push_back(std::move(page));
    }
    std::string defaultPage;
    // Text is silent about an absent field, so the condition as a whole reports a missing default
    // page as well as an unknown one.
    if (!Text(pagesJson, "defaultPage", defaultPage, top, "") || !pageNames.contains(defaultPage))
        top.Fail("defaultPage", "must name a page of the table");

    // An absent list is simply empty, and entries that are not strings are reported and dropped.
    const auto names = [&](const char* key) {
        std::vector<std::string> out;
        if (!pagesJson.contains(key)) return out;
        if (!pagesJson[key].is_array()) top.Fail(key, "must be an array of panel names");
        else
            for (const json& e : pagesJson[key])
                if (e.is_string()) out.push_back(e.get<std::string>());
                else top.Fail(key, "must be an array of panel names");
        return out;
    };
    const std::vector<std::string> panelNames = names("panels");
    const std::vector<std::string> overlayNames = names("overlays");
    // Built from "panels" alone, so a page that lists an overlay is reported.
    std::set<std::string> panelSet(panelNames.begin(), panelNames.end());
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const std::string& e : pages[i].panels) {
            // The "?" is not part of the name: "?Help" is looked up as "Help". The mark is removed
            // only for this test and stays in the table the server receives.
            const std::string bare = e.starts_with("?") ? e.substr(1) : e;
            if (!panelSet.contains(bare))
                top.Fail("pages[" + std::to_string(i) + "].panels", "'" + bare + "' is not a panel of the \"panels\" list");
        }

    // Each panel and overlay from its file, in the order listed: the order they are drawn in.
    std::map<std::string, host::SceneObject*> built;
    // Each file has its own Context, so its faults carry its name and its bindings run as soon as
    // its own tree stands. They cannot count on panels further down the list. An unreadable file
    // adds nothing to `built`.
    const auto buildFile = [&](const std::string& name, bool isPanel) {
        Context c;
        c.file = "panels/" + name + ".json";
        c.faults = &faults;
        c.pageNames = &pageNames;
        c.assets = uiDir.parent_path();
        json j;
        if (!ReadJson(uiDir / "panels" / (name + ".json"), j, error)) {
            c.Fail("", error);
            return;
        }
        host::SceneObject* go = BuildPanel(name, j, root, c, isPanel);
        built[name] = go;
        for (auto& f : c.finish) f();
    };
    for (const std::string& n : panelNames) buildFile(n, true);
    for (const std::string& n : overlayNames) buildFile(n, false);
    // Has to wait for all the panels, because the buttons of one page can come from several files.
    CheckPageButtonNames(pages, built, faults);

    std::string rate, notice;
    Text(pagesJson, "ratePanel", rate, top, "");
    Text(pagesJson, "noticePanel", notice, top, "");
    if (!rate.empty() && !built.contains(rate)) top.Fail("ratePanel", "'" + rate + "' is not a panel");
    if (!notice.empty() && !built.contains(notice)) top.Fail("noticePanel", "'" + notice + "' is not an overlay");
    // The server is touched only past this point, so a failed build leaves its page table and
    // panels as they were.
    if (faults.size() != before) return false;
    // Null when called from Check, which wants only the faults.
    if (server) {
        server->pages = std::move(pages);
        server->defaultPage = defaultPage;
        // operator[] cannot add an empty entry here: a name missing from `built` has already
        // failed the build above.
        if (!rate.empty()) server->RatePanel = built[rate];
        if (!notice.empty()) server->NoticePanel = built[notice];
    }
    return true;
}

}  // namespace

// All or nothing: on false the new objects are destroyed, `root` gets its earlier active state
// back and `faults` tells why. On true the new panels hang under `root`, each switched off,
// whatever the state of `root` was.
bool InterfaceLoader::Build(const std::filesystem::path& uiDir, host::SceneObject* root, UIServer& server,
                            std::vector<Fault>& faults) {
    // Built asleep, so that every field is set before a behaviour wakes; then every panel
    // wakes once (level buttons register, locks and stars are read) and goes to sleep hidden.
    const bool wasActive = root->activeFlag();
    root->SetActive(false);
    // A snapshot of what was there before, so that only objects added by this call are hidden or
    // destroyed.
    const auto before = root->children();
    const bool ok = BuildAll(uiDir, root, &server, faults);
    std::vector<host::SceneObject*> added;
    for (host::SceneObject* ch : root->children())
        if (std::find(before.begin(), before.end(), ch) == before.end()) added.push_back(ch);
    if (!ok) {
        // Destroyed while the root is still inactive, so no behaviour of a half-built tree gets to
        // wake. Working from `added` avoids walking the root's child list while it shrinks.
        for (host::SceneObject* ch : added) host::SceneObject::DestroyNow(ch);
        root->SetActive(wasActive);
        return false;
    }
    // Done even if the root was inactive, so that the single wake happens here; the last step
    // restores that state. Each GamePauseObject counts up now and down again when its panel is
    // hidden, so the count ends where it began.
    root->SetActive(true);
    for (host::SceneObject* ch : added) ch->SetActive(false);
    if (!wasActive) root->SetActive(false);
    return true;
}

// Runs the same build under a temporary root that stays inactive and with no server, so the files
// can be checked without showing anything. The tree is destroyed whether or not there were faults;
// an empty result means there were none.
std::vector<Fault> InterfaceLoader::Check(const std::filesystem::path& uiDir) {
    std::vector<Fault> faults;
    host::SceneObject* root = host::SceneObject::Create("InterfaceCheck");
    root->SetActive(false);
    BuildAll(uiDir, root, nullptr, faults);
    host::SceneObject::DestroyNow(root);
    return faults;
}

// Gives one line such as ui/panels/Menu.json: widgets[0](Play).arg: 'Open' needs an argument. The
// middle part is left out when the fault concerns the file as a whole.
std::string InterfaceLoader::FormatFault(const Fault& f) {
    // Names and values quoted from a file may hold any bytes: the line shows them escaped.
    std::string out = "ui/" + host::PrintableText(f.file);
    // Cut to 200 bytes here, and the message to 300, before the escaping, so the printed parts can
    // come out longer than that.
    if (!f.field.empty()) out += ": " + host::PrintableText(f.field.substr(0, 200));
    return out + ": " + host::PrintableText(f.message.substr(0, 300));
}
