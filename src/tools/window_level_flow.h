#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/object.h"
#include "host/task.h"

class LevelProfile;

// Restart, next level and quit in the window while the game has no level map: each runs the
// session's own navigation, then starts the level from its file as the level's play button
// would (or, for quit, closes the window).
class WindowLevelFlow : public host::Cloneable<WindowLevelFlow> {
public:
    // The game's data folder (levels/NNN.json).
    std::filesystem::path assets;

    // The level file of number `n`: levels/001.json for 1.
    static std::filesystem::path LevelFile(const std::filesystem::path& assets, int n);
    // Loads level `n` with its number set; nullptr (and a reason) when it cannot be loaded.
    static std::shared_ptr<LevelProfile> LoadLevel(const std::filesystem::path& assets, int n, std::string& error);
    // Whether a level follows the current one.
    bool HasNextLevel() const;

    void Restart();
    void Next();
    void Quit();

private:
    host::Task RestartRoutine();
    host::Task QuitRoutine();
    // Makes level `n` current and starts it; false when its file cannot be loaded.
    bool Play(int n);
};
