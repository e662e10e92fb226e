/*
 * Maps operation names to small functions that forward a button's click to the interface server,
 * the session or a behaviour near the button. The table is built once; Find looks a name up in it,
 * Call runs the entry at once, and Bind looks the name up now but runs the entry at each later
 * click. The entries look up the server, the session and the behaviours only when they run, so a
 * handler can be bound before these exist, and most clicks that find their target missing do
 * nothing.
 */
#include "ui/button_operations.h"

#include "ads/house_advert_screen.h"
#include "board/field_assistant.h"
#include "session/session_assistant.h"
#include "ui/c_panel.h"
#include "ui/language_button.h"
#include "ui/level_button.h"
#include "ui/level_button_locker.h"
#include "ui/calm_motion_button.h"
#include "ui/music_button.h"
#include "ui/sound_button.h"
#include "ui/star_level_button.h"
#include "ui/ui_server.h"

namespace {

using A = ButtonOperations::Argument;

// Read anew at each use, so an operation reaches the server that is current at the click, not the
// one present when the table was built.
UIServer* Ui() { return UIServer::main; }
SessionAssistant* Session() { return SessionAssistant::main; }

// The behaviour of type T on the button's object or, failing that, above it.
template <class T>
T* Near(host::SceneObject* go) {
    // The search starts at the object itself and climbs, so the closest behaviour wins; a null
    // object skips the loop and gives null.
    for (; go; go = go->parent())
        if (T* t = go->GetBehaviour<T>()) return t;
    return nullptr;
}

// The argument kind only describes what an entry expects: nothing here checks it, and entries
// marked None ignore the string they are given.
std::vector<ButtonOperations::Entry> MakeTable() {
    return {
        {"ShowPage", A::Page, [](const std::string& p, host::SceneObject*) { if (Ui()) Ui()->ShowPage(p); }},
        {"ShowPreviousPage", A::None, [](const std::string&, host::SceneObject*) { if (Ui()) Ui()->ShowPreviousPage(); }},
        {"SetPause", A::Bool, [](const std::string& v, host::SceneObject*) { if (Ui()) Ui()->SetPause(v == "true"); }},
        {"ExitGame", A::None, [](const std::string&, host::SceneObject*) { if (Ui()) Ui()->ExitGame(); }},
        {"GoToURL", A::Url, [](const std::string& url, host::SceneObject*) { if (Ui()) Ui()->GoToURL(url); }},
        {"Like", A::None, [](const std::string&, host::SceneObject*) { if (Ui()) Ui()->Like(); }},
        {"ShareGame", A::None, [](const std::string&, host::SceneObject*) { if (Ui()) Ui()->ShareGame(); }},
        {"ShowRewardedAd", A::None, [](const std::string&, host::SceneObject*) { if (Ui()) Ui()->ShowRewardedAd(); }},
        // The house advert's close button.
        {"CloseAdvert", A::None, [](const std::string&, host::SceneObject*) { HouseAdvertScreen::Close(); }},
        // The rate prompt's "later": it goes until the next start.
        {"CloseRatePanel", A::None,
         [](const std::string&, host::SceneObject*) {
             if (Ui() && Ui()->RatePanel) Ui()->RatePanel->SetActive(false);
         }},
        {"Continue", A::None, [](const std::string&, host::SceneObject*) { if (Session()) Session()->Continue(); }},
        {"RestartLevel", A::None, [](const std::string&, host::SceneObject*) { if (Session()) Session()->RestartLevel(); }},
        {"PlayNextLevel", A::None, [](const std::string&, host::SceneObject*) { if (Session()) Session()->PlayNextLevel(); }},
        {"Quit", A::None, [](const std::string&, host::SceneObject*) { if (Session()) Session()->Quit(); }},
        // The level popup's close: a Color level's board, built when the level was chosen, goes
        // with the popup, so nothing of it is left playing under the map.
        {"ClosePopup", A::None,
         [](const std::string&, host::SceneObject*) {
             // While a panel clip runs the press is dropped, not queued, so the level is not quit
             // at a moment when no page change is accepted.
             if (CPanel::uiAnimation > 0) return;
             // Quitting needs both a board (slotFolder set) and a session; if either is missing,
             // the popup just gives way to the LevelList page.
             if (FieldAssistant::main && FieldAssistant::main->slotFolder && Session()) Session()->Quit();
             else if (Ui()) Ui()->ShowPage("LevelList");
         }},
        {"LevelButton.OnClick", A::None,
         [](const std::string&, host::SceneObject* go) { if (auto* b = Near<LevelButton>(go)) b->OnClick(); }},
        {"StarLevelButton.OnClick", A::None,
         [](const std::string&, host::SceneObject* go) {
             // With no StarLevelButton at or above the object, the static StartLevel runs instead,
             // so this operation still acts when the object is null.
             if (auto* b = Near<StarLevelButton>(go)) b->OnClick();
             else StarLevelButton::StartLevel();
         }},
        {"UnlockAllLevels", A::None, [](const std::string&, host::SceneObject*) { LevelButtonLocker::UnlockAllLevels(); }},
        {"CalmMotionButton.UpdateCalmMotion", A::None,
         [](const std::string&, host::SceneObject* go) { if (auto* b = Near<CalmMotionButton>(go)) b->UpdateCalmMotion(); }},
        {"MusicButton.ChangeMusic", A::None,
         [](const std::string&, host::SceneObject* go) { if (auto* b = Near<MusicButton>(go)) b->ChangeMusic(); }},
        {"MusicButton.UpdateMusicState", A::None,
         [](const std::string&, host::SceneObject* go) { if (auto* b = Near<MusicButton>(go)) b->UpdateMusicState(); }},
        {"SoundButton.ChangeSound", A::None,
         [](const std::string&, host::SceneObject* go) { if (auto* b = Near<SoundButton>(go)) b->ChangeSound(); }},
        {"SoundButton.UpdateSound", A::None,
         [](const std::string&, host::SceneObject* go) { if (auto* b = Near<SoundButton>(go)) b->UpdateSound(); }},
        {"LanguageButton.UpdateLanguage", A::None,
         [](const std::string&, host::SceneObject* go) { if (auto* b = Near<LanguageButton>(go)) b->UpdateLanguage(); }},
    };
}

}  // namespace

const std::vector<ButtonOperations::Entry>& ButtonOperations::All() {
    // Built at the first call and never changed afterwards, so the entry pointers that Find
    // returns and Bind keeps stay valid.
    static const std::vector<Entry> table = MakeTable();
    return table;
}

const ButtonOperations::Entry* ButtonOperations::Find(std::string_view name) {
    // Names must match exactly, case included; should two entries share a name, the first one
    // wins.
    for (const Entry& e : All())
        if (e.name == name) return &e;
    return nullptr;
}

// True means that the name was found, not that the operation had an effect: "ShowPage" without a
// server still returns true.
bool ButtonOperations::Call(std::string_view name, const std::string& argument, host::SceneObject* button) {
    const Entry* e = Find(name);
    if (!e) return false;
    e->call(argument, button);
    return true;
}

std::function<void()> ButtonOperations::Bind(std::string_view name, std::string argument, host::SceneObject* button) {
    const Entry* e = Find(name);
    // An unknown name gives an empty function, which the caller must test before calling, since
    // invoking an empty std::function throws.
    if (!e) return {};
    // The handler may run long after this call, so it holds a Ref and resolves it at each click
    // instead of keeping the raw pointer.
    host::Ref<host::SceneObject> ref = button;
    return [e, argument = std::move(argument), ref] { e->call(argument, ref.Get()); };
}
