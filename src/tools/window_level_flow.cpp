#include "tools/window_level_flow.h"

#include "core/level_fault.h"
#include "core/level_file.h"
#include "core/level_profile.h"
#include "game/game_scene.h"
#include "host/application.h"
#include "host/log.h"
#include "session/session_assistant.h"
#include "ui/field_camera.h"

#if __has_include("ui/level_button.h")
#define CHIPFALL_HAVE_LEVEL_BUTTON 1
#endif

std::filesystem::path WindowLevelFlow::LevelFile(const std::filesystem::path& assets, int n) {
    std::string digits = std::to_string(n);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return assets / "levels" / (digits + ".json");
}

std::shared_ptr<LevelProfile> WindowLevelFlow::LoadLevel(const std::filesystem::path& assets, int n,
                                                         std::string& error) {
    const std::filesystem::path file = LevelFile(assets, n);
    LevelFileResult level = LoadLevelFile(file);
    if (!level.Ok()) {
        error = level.faults.empty() ? "cannot load the level " + file.string() : FormatLevelFault(level.faults.front());
        return nullptr;
    }
    // The level's number is its place in the game, as a map button gives it.
    level.profile->level = n;
    return level.profile;
}

bool WindowLevelFlow::HasNextLevel() const {
    if (!LevelProfile::main) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(LevelFile(assets, LevelProfile::main->level + 1), ec);
}

bool WindowLevelFlow::Play(int n) {
    std::string error;
    std::shared_ptr<LevelProfile> profile = LoadLevel(assets, n, error);
    if (!profile) {
        host::Log::Warning(error);
        return false;
    }
    LevelProfile::main = profile;
    // A glide of the camera away from the last board may still run; the zoom in replaces it.
    if (FieldCamera::main) FieldCamera::main->StopAllTasks();
    StartCurrentLevel();
    return true;
}

void WindowLevelFlow::Restart() {
#ifdef CHIPFALL_HAVE_LEVEL_BUTTON
    if (SessionAssistant::main) SessionAssistant::main->RestartLevel();
#else
    StartTask(RestartRoutine());
#endif
}

void WindowLevelFlow::Next() {
#ifdef CHIPFALL_HAVE_LEVEL_BUTTON
    if (SessionAssistant::main) SessionAssistant::main->PlayNextLevel();
#else
    if (LevelProfile::main && HasNextLevel()) Play(LevelProfile::main->level + 1);
#endif
}

void WindowLevelFlow::Quit() {
#ifdef CHIPFALL_HAVE_LEVEL_BUTTON
    if (SessionAssistant::main) SessionAssistant::main->Quit();
#else
    StartTask(QuitRoutine());
#endif
}

host::Task WindowLevelFlow::RestartRoutine() {
    SessionAssistant* session = SessionAssistant::main;
    if (!session || !LevelProfile::main) co_return;
    const int level = LevelProfile::main->level;
    // The session's restart: its tasks stop, the board glides away and is removed. Its last
    // step opens the level's popup through the map, which the window has not; the level then
    // starts from its file.
    session->StopAllTasks();
    co_await session->RetartLevelRoutine();
    Play(level);
}

host::Task WindowLevelFlow::QuitRoutine() {
    if (SessionAssistant* session = SessionAssistant::main) {
        session->StopAllTasks();
        co_await session->QuitRoutine();
    }
    // No map to go back to: leaving the level leaves the game.
    host::Application::Quit();
}
