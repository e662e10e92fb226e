/*
 * Sets up a headless level and steps it frame by frame until the board can take the next swap. The
 * scene, session and level profile are reached through globals, so two games alive together would
 * share them. The destructor clears the scene and the profile.
 */
#include "bench_game.h"

#include <climits>

#include "debug/debug_panel.h"
#include "game/game_scene.h"
#include "host/audio.h"
#include "host/input.h"
#include "host/object.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "input/scripted_input.h"
#include "session/session_assistant.h"

std::shared_ptr<LevelProfile> BenchGame::EndlessNineByNine() {
    auto p = std::make_shared<LevelProfile>();
    p->level = 1;
    p->moveCount = 1000000;
    // Rising thresholds that still fit an int: 536870911, 1073741823, 2147483646.
    p->firstStarScore = INT_MAX / 4;
    p->secondStarScore = INT_MAX / 2;
    p->thirdStarScore = INT_MAX - 1;
    return p;
}

BenchGame::BenchGame(std::shared_ptr<LevelProfile> profile, std::uint64_t seed) : driver_(1.0 / 60.0) {
    host::SettingsStore::UseMemory();
    ResetHeadlessWorld(seed);
    DebugPanel::CaptureLog();
    GameSceneOptions scene;
    scene.startLevel = std::move(profile);
    BuildGameScene(scene);
    driver_.Step();
    StartCurrentLevel();
}

BenchGame::~BenchGame() {
    host::Scene::Clear();
    LevelProfile::main.reset();
    DebugPanel::ReleaseLog();
}

// Without a session this is false, so WaitQuiet keeps stepping.
bool BenchGame::Quiet() const { return SessionAssistant::main && SessionAssistant::main->CanIWait(); }

void BenchGame::WaitQuiet(double seconds) {
    double quiet = 0;
    while (quiet <= seconds) {
        driver_.Step();
        quiet = Quiet() ? quiet + host::Clock::realFrameTime() : 0;
    }
}

std::optional<Move> BenchGame::BestMove() {
    if (!SessionAssistant::main) return std::nullopt;
    std::optional<Move> best;
    // Strict comparison keeps the first of equals: potentials 3, 5, 5 pick the second move.
    for (const Move& m : SessionAssistant::main->FindMoves())
        if (!best || m.potencial > best->potencial) best = m;
    return best;
}

bool BenchGame::SwapBest() {
    const std::optional<Move> m = BestMove();
    if (!m) return false;
    // Only a change of column is tested, so moves must point right or up: (2,3) to (3,3) gives
    // Right.
    return ScriptedInput::Swap(driver_, m->fromX, m->fromY, m->toX != m->fromX ? Side::Right : Side::Top);
}
