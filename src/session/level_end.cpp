#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "audio/audio_assistant.h"
#include "board/field_assistant.h"
#include "chips/chip.h"
#include "core/level_directory.h"
#include "core/level_profile.h"
#include "core/powerup.h"
#include "core/utils.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "session/session_assistant.h"
#include "ui/field_camera.h"

// The end of a level: the power-ups left on the board go off, the moves or seconds left after a
// win become power-ups that go off too, and the result pages save the level's best score and its
// completion.

namespace {

// Quiet seconds between two detonations: the last one, what it destroyed and the falls after it
// have all ended.
constexpr float collapseDelay = 0.1f;
// The win bonus adds at most this many power-ups before it sets them off.
constexpr int bonusBatch = 6;
constexpr float bonusStep = 0.1f;
constexpr float bonusPause = 0.5f;

// Starts the camera's glide away from the board.
void HideField() {
    if (FieldCamera* camera = host::Scene::FindFirst<FieldCamera>()) camera->HideField();
}

}  // namespace

std::vector<Chip*> SessionAssistant::FindPowerups() {
    // Kind names identify the power-ups: a mix effect's chip carries none of these.
    std::vector<Chip*> found;
    const std::vector<Chip*> chips = host::Scene::FindAll<Chip>();
    for (const char* kind : {"ColorBomb", "CrossBomb", "SimpleBomb"})
        for (Chip* c : chips)
            if (c->chipType == kind) found.push_back(c);
    return found;
}

host::Task SessionAssistant::CollapseAllPowerups() {
    co_await Utils::WaitFor([this] { return CanIWait(); }, collapseDelay);
    while (true) {
        {
            const std::vector<Chip*> powerups = FindPowerups();
            if (powerups.empty()) break;
            EventCounter();
            const int pick = host::Random::Range(0, static_cast<int>(powerups.size()));
            powerups[static_cast<std::size_t>(pick)]->DestroyChip();
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, collapseDelay);
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, collapseDelay);
}

host::Task SessionAssistant::BurnLastMovesToPowerups() {
    co_await CollapseAllPowerups();
    const bool timed = LevelProfile::main && LevelProfile::main->limitation == Limitation::Time;
    int newBombs = timed ? static_cast<int>(std::ceil(timeLeft)) : movesCount.get();
    while (newBombs > 0) {
        int count = std::min(newBombs, bonusBatch);
        while (count > 0) {
            count -= 1;
            newBombs -= 1;
            // Both counters go down whatever the limit, so the display runs down with the bonus.
            movesCount -= 1;
            timeLeft -= 1;
            const Powerup kind = host::Random::Range(0, 2) == 0 ? Powerup::SimpleBomb : Powerup::CrossBomb;
            if (FieldAssistant::main) FieldAssistant::main->AddPowerup(kind);
            co_await host::WaitSeconds{bonusStep};
        }
        co_await host::WaitSeconds{bonusPause};
        co_await CollapseAllPowerups();
    }
}

void SessionAssistant::ShowWinPopup() {
    if (AdManager* ads = AdManager::i()) ads->ShowInterstitial();
    AudioAssistant::Shot("YouWin");
    PlayMusic("Menu");
    isPlaying = false;

    const int level = LevelProfile::main ? LevelProfile::main->level.get() : 0;
    const std::string best = "Best_Score_" + std::to_string(level);
    // Progress is written through at once, so that a win is not lost with the process; the best
    // score is compared with the one on disk, which another copy of the game may have raised.
    const int won = score;
    host::SettingsStore::Update([&best, level, won] {
        if (host::SettingsStore::GetInt(best, 0) < won) host::SettingsStore::SetInt(best, won);
        host::SettingsStore::SetInt("Complete_" + std::to_string(level), 1);
    });

    HideField();
    ShowPage(LevelDirectory::Has(level + 1) ? "YouWin" : "LastYouWin");
}

void SessionAssistant::ShowLosePopup() {
    AudioAssistant::Shot("YouLose");
    PlayMusic("Menu");
    isPlaying = false;
    HideField();
    ShowPage("YouLose");
}
