#include "game/game_scene.h"

#include "input/board_cursor.h"
#include "ui/page_focus.h"

#include "debug/counter_watch.h"

#include "ads/ad_manager.h"
#include "ads/house_advert_screen.h"
#include "audio/audio_assistant.h"
#include "audio/sound_bank.h"
#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "core/level_directory.h"
#include "core/level_profile.h"
#include "game/level_files.h"
#include "game/template_catalogue.h"
#include "game/template_looks.h"
#include "host/ad_networks.h"
#include "host/audio.h"
#include "host/house_adverts.h"
#include "debug/debug_panel.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/clock.h"
#include "host/log.h"
#include "host/object.h"
#include "input/animation_assistant.h"
#include "input/control_assistant.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "ui/field_camera.h"
#include "host/ui/widget_canvas.h"
#include "ui/interface_loader.h"
#include "ui/level_button.h"
#include "ui/ui_server.h"
#include "ui/ui_strings.h"

namespace {

// An object that wakes only once `configure` has set its behaviours up, as a scene loaded from
// data would: behaviours on an inactive object wait for its activation to wake.
template <class Configure>
host::SceneObject* Controller(const char* name, Configure configure) {
    host::SceneObject* go = host::SceneObject::Create(name);
    go->SetActive(false);
    configure(go);
    go->SetActive(true);
    return go;
}

// The level numbers of the map's buttons, opened as the map opens them: through the level's
// popup. Restart and next level come this way too.
void InstallMapLevels() {
    std::vector<int> numbers;
    for (const auto& [number, button] : LevelButton::all)
        if (button) numbers.push_back(number);
    LevelDirectory::Install(std::move(numbers), [](int level) {
        LevelButton* button = LevelButton::Find(level);
        if (!button) return false;
        button->LoadLevel();
        return true;
    });
}

}  // namespace

bool BuildGameScene(const GameSceneOptions& options, std::string& error) {
    const std::filesystem::path assets = options.assets.empty() ? DefaultAssetsDir() : options.assets;
    if (!LoadTemplateLooks(assets, error)) return false;
    if (!UiStrings::Load(assets / "ui" / "strings.json", error)) return false;
    InstallLevelFiles(assets);
    // A new game: its own advert manager and networks.
    AdManager::ResetForNewGame();
    host::HouseAdverts::Install(options.adverts.networks);
    host::Ref<host::Camera> camera;
    Controller("FieldCamera", [&](host::SceneObject* go) {
        camera = go->AddBehaviour<host::Camera>();
        go->AddBehaviour<FieldCamera>();
    });
    Controller("AudioAssistant", [](host::SceneObject* go) {
        // The first source plays the music, the second the named effects.
        go->AddBehaviour<host::AudioSource>()->loop = true;
        go->AddBehaviour<host::AudioSource>();
        SoundBank::Fill(*go->AddBehaviour<AudioAssistant>());
    });
    Controller("ContentAssistant", [&](host::SceneObject* go) {
        go->AddBehaviour<ContentAssistant>()->cItems = BuildTemplateCatalogue(DecorateTemplate);
    });
    Controller("FieldAssistant", [](host::SceneObject* go) { go->AddBehaviour<FieldAssistant>(); });
    Controller("SessionAssistant", [](host::SceneObject* go) { go->AddBehaviour<SessionAssistant>(); });
    Controller("AnimationAssistant", [](host::SceneObject* go) { go->AddBehaviour<AnimationAssistant>(); });
    Controller("ControlAssistant", [&](host::SceneObject* go) {
        go->AddBehaviour<ControlAssistant>()->controlCamera = camera;
        // Made with the control, before the interface, so it takes the back key first while
        // it holds a chip; painted over the interface, so its hint is never hidden.
        go->AddBehaviour<BoardCursor>()->paintOrder = 20;
    });
    Controller("AdManager", [&](host::SceneObject* go) {
        auto* ads = go->AddBehaviour<AdManager>();
        ads->NetworkAInterstitialId = "chipfall-between-levels";
        ads->NetworkARewardedId = "chipfall-extra-moves";
        ads->NetworkBRewardedId = "extraMoves";
        ads->MaxTryCount = options.adverts.maxTryCount;
    });
    if (CounterWatch::Enabled()) host::SceneObject::Create("CounterWatch")->AddBehaviour<CounterWatch>();
    AddBackdrop();
    std::vector<InterfaceLoader::Fault> faults;
    host::SceneObject* uiRoot = Controller("UIServer", [&](host::SceneObject* go) {
        auto* ui = go->AddBehaviour<UIServer>();
        auto* canvas = go->AddBehaviour<host::WidgetCanvas>();
        canvas->paintOrder = 10;
        canvas->navigationElsewhere = [] { return BoardCursor::BoardOnScreen(); };
        canvas->preferredFocus = PreferredFocus;
        if (!InterfaceLoader::Build(assets / "ui", go, *ui, faults)) return;
        if (!options.defaultPage.empty()) ui->defaultPage = options.defaultPage;
        if (options.startLevel || options.startOnBoard) {
            ui->defaultPage = "Field";
            ui->RatePanel = nullptr;
        }
    });
    if (!faults.empty()) {
        error = InterfaceLoader::FormatFault(faults.front());
        if (faults.size() > 1) error += " (and " + std::to_string(faults.size() - 1) + " more faults)";
        host::SceneObject::DestroyNow(uiRoot);
        return false;
    }
    // The house adverts come up over every page, on the interface's advert overlay.
    if (host::SceneObject* advert = uiRoot->FindChild("HouseAdvert")) {
        advert->SetActive(false);
        host::SceneObject::Create("HouseAdvertScreen")->AddBehaviour<HouseAdvertScreen>()->panel = advert;
    }
    // Building woke the panels once; the page shown first sets the game clock.
    host::Clock::SetTimeScale(1);
    InstallMapLevels();
    if (options.startLevel) SetStartLevel(options.startLevel);
    return true;
}

void SetStartLevel(std::shared_ptr<LevelProfile> profile) {
    if (LevelButton* button = LevelButton::Find(profile->level)) button->profile = profile;
    LevelProfile::main = std::move(profile);
}

void BuildGameScene(const GameSceneOptions& options) {
    std::string error;
    if (!BuildGameScene(options, error)) host::Log::Error("the game screen cannot be built: " + error);
}

void StartCurrentLevel() {
    if (BuildCurrentLevelCells()) FinishCurrentLevelStart();
}

bool BuildCurrentLevelCells() {
    if (!LevelProfile::main || !FieldAssistant::main || !SessionAssistant::main) return false;
    FieldAssistant::main->CreateCells();
    return true;
}

void FinishCurrentLevelStart() {
    const auto profile = LevelProfile::main;
    if (!profile || !FieldAssistant::main || !SessionAssistant::main) return;
    FieldAssistant::main->FillCells();
    BoardCursor::BoardChanged();
    SessionAssistant::main->StartSession(profile->target, profile->limitation);
    if (FieldCamera::main) FieldCamera::main->ShowField();
    if (UIServer::main) UIServer::main->ShowPage("Field");
}

void ResetHeadlessWorld(std::uint64_t seed) {
    host::Scene::Clear();
    host::Clock::Reset();
    host::Input::Reset();
    host::Screen::Reset();
    host::AudioDevice::Install(nullptr);
    host::AdNetworks::Install(nullptr, nullptr);
    AdManager::ResetForNewGame();
    host::Random::InitState(seed);
    DebugPanel::Reset();
}
