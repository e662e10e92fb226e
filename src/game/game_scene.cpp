#include "game/game_scene.h"

#include "audio/audio_assistant.h"
#include "audio/sound_bank.h"
#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "core/level_directory.h"
#include "core/level_profile.h"
#include "game/level_files.h"
#include "game/template_catalogue.h"
#include "game/template_looks.h"
#include "host/audio.h"
#include "debug/debug_panel.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/time.h"
#include "host/log.h"
#include "host/object.h"
#include "input/animation_assistant.h"
#include "input/control_assistant.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "ui/field_camera.h"
#include "ui/level_hud.h"
#include "ui/result_screen.h"
#include "ui/ui_server.h"
#include "ui/ui_strings.h"

namespace {

// An object that wakes only once `configure` has set its behaviours up, as a scene loaded from
// data would: behaviours on an inactive object wait for its activation to wake.
template <class Configure>
host::GameObject* Controller(const char* name, Configure configure) {
    host::GameObject* go = host::GameObject::Create(name);
    go->SetActive(false);
    configure(go);
    go->SetActive(true);
    return go;
}

// The board page's display and the result pages; they paint through the renderer, which
// draws nothing headless, and their sounds and buttons are the same everywhere.
void AddLevelInterface() {
    LevelHud::Create();
    auto* results = host::GameObject::Create("ResultScreen")->AddComponent<ResultScreen>();
    results->paintOrder = 20;
    results->hasNextLevel = [] { return LevelProfile::main && LevelDirectory::Has(LevelProfile::main->level + 1); };
}

}  // namespace

const std::vector<std::string>& GamePageNames() {
    static const std::vector<std::string> names{"LevelList", "LevelSelectPopup", "Field",  "NoMoreMoves",
                                                "YouWin",    "LastYouWin",       "YouLose"};
    return names;
}

bool BuildGameScene(const GameSceneOptions& options, std::string& error) {
    const std::filesystem::path assets = options.assets.empty() ? DefaultAssetsDir() : options.assets;
    if (!LoadTemplateLooks(assets, error)) return false;
    if (!UiStrings::Load(assets / "ui" / "strings.json", error)) return false;
    InstallLevelFiles(assets);
    host::Ref<host::Camera> camera;
    Controller("FieldCamera", [&](host::GameObject* go) {
        camera = go->AddComponent<host::Camera>();
        go->AddComponent<FieldCamera>();
    });
    Controller("AudioAssistant", [](host::GameObject* go) {
        // The first source plays the music, the second the named effects.
        go->AddComponent<host::AudioSource>()->loop = true;
        go->AddComponent<host::AudioSource>();
        SoundBank::Fill(*go->AddComponent<AudioAssistant>());
    });
    Controller("ContentAssistant", [&](host::GameObject* go) {
        go->AddComponent<ContentAssistant>()->cItems = BuildTemplateCatalogue(DecorateTemplate);
    });
    Controller("FieldAssistant", [](host::GameObject* go) { go->AddComponent<FieldAssistant>(); });
    Controller("SessionAssistant", [](host::GameObject* go) { go->AddComponent<SessionAssistant>(); });
    Controller("AnimationAssistant", [](host::GameObject* go) { go->AddComponent<AnimationAssistant>(); });
    Controller("ControlAssistant", [&](host::GameObject* go) {
        go->AddComponent<ControlAssistant>()->controlCamera = camera;
    });
    Controller("UIServer", [&](host::GameObject* go) {
        auto* ui = go->AddComponent<UIServer>();
        ui->defaultPage = options.defaultPage;
        for (const std::string& name : GamePageNames()) ui->pages.push_back(Page{name, {}});
    });
    AddBackdrop();
    AddLevelInterface();
    return true;
}

void BuildGameScene(const GameSceneOptions& options) {
    std::string error;
    if (!BuildGameScene(options, error)) host::Log::Error("the game screen cannot be built: " + error);
}

void StartCurrentLevel() {
    const auto profile = LevelProfile::main;
    if (!profile || !FieldAssistant::main || !SessionAssistant::main) return;
    FieldAssistant::main->CreateField();
    SessionAssistant::main->StartSession(profile->target, profile->limitation);
    if (FieldCamera::main) FieldCamera::main->ShowField();
    if (UIServer::main) UIServer::main->ShowPage("Field");
}

void ResetHeadlessWorld(std::uint64_t seed) {
    host::Scene::Clear();
    host::Time::Reset();
    host::Input::Reset();
    host::Screen::Reset();
    host::AudioDevice::Install(nullptr);
    host::Random::InitState(seed);
    DebugPanel::Reset();
}
