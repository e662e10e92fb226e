#include "game/level_files.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/level_directory.h"
#include "core/level_fault.h"
#include "core/level_file.h"
#include "core/level_profile.h"
#include "game/game_scene.h"
#include "host/log.h"
#include "ui/field_camera.h"

namespace {

bool OpenLevelFile(const std::filesystem::path& assets, int level) {
    const std::filesystem::path file = LevelFilePath(assets, level);
    LevelFileResult loaded = LoadLevelFile(file);
    if (!loaded.Ok()) {
        host::Log::Warning(loaded.faults.empty() ? "cannot load the level " + file.string()
                                                 : FormatLevelFault(loaded.faults.front()));
        return false;
    }
    // The level's number is its place in the game, as its map button gives it.
    loaded.profile->level = level;
    LevelProfile::main = loaded.profile;
    // The camera's glide away from the last board may still run; the zoom in replaces it.
    if (FieldCamera::main) FieldCamera::main->StopAllTasks();
    StartCurrentLevel();
    return true;
}

}  // namespace

std::filesystem::path LevelFilePath(const std::filesystem::path& assets, int level) {
    return assets / "levels" / LevelFileName(level);
}

void InstallLevelFiles(const std::filesystem::path& assets) {
    std::vector<int> numbers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(assets / "levels", ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (const auto number = LevelNumberFromFileName(it->path().filename().string())) numbers.push_back(*number);
    }
    LevelDirectory::Install(std::move(numbers), [assets](int level) { return OpenLevelFile(assets, level); });
}
