#include "tools/sim_play.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "core/limitation.h"
#include "debug/debug_panel.h"
#include "game/game_scene.h"
#include "host/audio.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/log.h"
#include "host/object.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "host/house_adverts.h"
#include "input/scripted_input.h"
#include "session/session_assistant.h"
#include "tools/sim_bot.h"
#include "ui/ui_server.h"

namespace {

// Quiet seconds the bot waits before each move, as a player takes a moment to find the next
// swap: longer than the resolution loop's pause, so a match left standing after a fall is
// resolved before the bot looks, and longer than the one quiet second after which the session
// checks its target and limit and orders the next sugar drop; a bot that moved sooner would
// never let a met target end the level, nor see a second sugar drop.
constexpr double quietBeforeMove = 1.2;
constexpr double step = 1.0 / 60.0;

std::uint64_t Mix(std::uint64_t z) {
    // splitmix64's finaliser: every input bit reaches every output bit.
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The page on the screen, as the page manager holds it: good until the page changes.
std::string_view CurrentPage() { return UIServer::main ? std::string_view(UIServer::main->currentPage) : std::string_view(); }

bool IsResultPage(std::string_view page) { return page == "YouWin" || page == "LastYouWin" || page == "YouLose"; }

// The bot may swap now: the session is live, its limit and target still open, and a moves
// level has moves left (the board refuses a swap otherwise).
bool MayMove(const SessionAssistant& s, const LevelProfile& profile) {
    if (!s.isPlaying || s.wait || s.targetRoutineIsOver || s.limitationRoutineIsOver) return false;
    if (profile.limitation == Limitation::Moves && s.movesCount < 1) return false;
    return CurrentPage() == "Field";
}

bool SameCells(const Move& a, const Move& b) {
    return a.fromX == b.fromX && a.fromY == b.fromY && a.toX == b.toX && a.toY == b.toY;
}

// The play on a built screen whose level is set and whose first frame has run: the level started
// as its play button starts it (its cells already built when `cellsBuilt`), then the bot's moves
// until a result page or the limit.
SimPlayResult PlayStartedScreen(const LevelProfile& profile, SimBotKind bot, double limit, SimOfferAnswer offer,
                                const SimPlayWatch* watch, bool clear, bool cellsBuilt = false) {
    SimPlayResult result;
    host::FrameDriver driver(step);
    if (cellsBuilt) FinishCurrentLevelStart();
    else StartCurrentLevel();

    const double start = host::Clock::realTime();
    const auto elapsed = [&] { return host::Clock::realTime() - start; };
    double quiet = 0;
    // Moves the board refused since the last successful swap (two special chips that make no mix
    // are swapped back): the bot tries another one first.
    std::vector<Move> refused;
    int swaps = 0;
    while (true) {
        // Read only before anything below may show another page.
        const std::string_view page = CurrentPage();
        SessionAssistant* s = SessionAssistant::main;
        if (IsResultPage(page)) {
            result.won = page != "YouLose";
            break;
        }
        if (elapsed() >= limit) {
            result.capped = true;
            break;
        }
        // A video on the screen is watched to its end and closed; its reward comes a frame later.
        if (host::HouseAdverts::OnScreen()) {
            if (host::HouseAdverts::Watched()) {
                host::HouseAdverts::Close();
                driver.StepUntil([] { return !SessionAssistant::main || !SessionAssistant::main->wait; }, 1.0);
            } else {
                driver.Step();
            }
            continue;
        }
        // The out-of-moves offer: the bot declines it, as the page's close button does, or asks
        // for the video; when none comes up it declines after all.
        if (s && s->wait && page == "NoMoreMoves") {
            if (offer == SimOfferAnswer::Watch && UIServer::main) {
                UIServer::main->ShowRewardedAd();
                if (!host::HouseAdverts::OnScreen()) s->Continue();
            } else {
                s->Continue();
            }
        }

        if (s && s->CanIWait()) quiet += host::Clock::realFrameTime();
        else quiet = 0;
        if (s && quiet > quietBeforeMove && MayMove(*s, profile)) {
            std::vector<Move> moves = s->FindMoves();
            std::vector<Move> fresh;
            for (const Move& m : moves)
                if (std::none_of(refused.begin(), refused.end(), [&](const Move& r) { return SameCells(r, m); }))
                    fresh.push_back(m);
            if (auto move = SimBot::Choose(bot, fresh.empty() ? moves : fresh)) {
                const Side side = move->toX != move->fromX ? Side::Right : Side::Top;
                ScriptedInput::Swap(driver, move->fromX, move->fromY, side);
                quiet = 0;
                if (s->swapEvent != swaps) {
                    swaps = s->swapEvent;
                    refused.clear();
                } else {
                    refused.push_back(*move);
                }
                continue;
            }
        }
        driver.Step();
        if (watch && watch->afterFrame) watch->afterFrame();
        // A swap is counted when its animation ends, a few frames after the gesture.
        if (SessionAssistant::main && SessionAssistant::main->swapEvent != swaps) {
            swaps = SessionAssistant::main->swapEvent;
            refused.clear();
        }
    }
    result.movesUsed = swaps;
    if (SessionAssistant::main) result.score = SessionAssistant::main->score;
    result.stars = result.won ? SimStars(profile, result.score) : 0;
    result.seconds = elapsed();
    if (watch && watch->atTheEnd) watch->atTheEnd();

    if (clear) ClearSimScene();
    return result;
}

// The same on a screen whose first frame has not run yet.
SimPlayResult PlayBuiltLevel(const LevelProfile& profile, SimBotKind bot, double limit, SimOfferAnswer offer,
                             const SimPlayWatch* watch, bool clear) {
    host::FrameDriver(step).Step();
    return PlayStartedScreen(profile, bot, limit, offer, watch, clear);
}

}  // namespace

std::uint64_t SimPlaySeed(std::uint64_t seed, int level, int play) {
    return Mix(Mix(seed) ^ Mix((static_cast<std::uint64_t>(level) << 32) | static_cast<std::uint32_t>(play)));
}

int SimStars(const LevelProfile& profile, int score) {
    int stars = 0;
    for (int s : {profile.firstStarScore, profile.secondStarScore, profile.thirdStarScore})
        if (score > s) stars += 1;
    return stars;
}

AdvertSettings SimAdvertSettings(const SimOptions& options) {
    AdvertSettings defaults;
    if (options.offer == SimOfferAnswer::Watch) defaults.networks.b.mode = host::HouseAdMode::Ready;
    return ResolveAdvertSettings(options.adverts, defaults);
}

SimScene BuildSimScene(const AdvertSettings& adverts, std::uint64_t seed) {
    SimScene built;
    host::SettingsStore::UseMemory();  // a play never touches the player's saves
    ResetHeadlessWorld(seed);
    DebugPanel::CaptureLog();
    const std::uint64_t chance = host::Random::Position();
    GameSceneOptions scene;
    scene.adverts = adverts;
    scene.startOnBoard = true;
    built.built = BuildGameScene(scene, built.error);
    built.drewChance = host::Random::Position() != chance;
    return built;
}

void ClearSimScene() {
    host::Scene::Clear();
    LevelProfile::main.reset();
    DebugPanel::ReleaseLog();
}

SimPlayResult PlaySimLevel(std::shared_ptr<LevelProfile> profile, SimBotKind bot, std::uint64_t seed, double limit,
                           SimOfferAnswer offer, const AdvertSettings& adverts, const SimPlayWatch* watch) {
    const SimScene scene = BuildSimScene(adverts, seed);
    if (scene.built) SetStartLevel(profile);
    else host::Log::Error("the game screen cannot be built: " + scene.error);
    return PlayBuiltLevel(*profile, bot, limit, offer, watch, true);
}

SimPlayResult PlayOnSimScene(std::shared_ptr<LevelProfile> profile, SimBotKind bot, std::uint64_t seed, double limit,
                             SimOfferAnswer offer, const SimPlayWatch* watch, bool clear) {
    SetStartLevel(profile);
    // As the fresh world seeded them: nothing has drawn a number since, on a screen that drew none.
    host::Random::InitState(seed);
    return PlayBuiltLevel(*profile, bot, limit, offer, watch, clear);
}

bool PrepareSimLevel(std::shared_ptr<LevelProfile> profile) {
    SetStartLevel(std::move(profile));
    const std::uint64_t chance = host::Random::Position();
    host::FrameDriver(step).Step();
    // The level's start up to its first random number: the cells, their jelly, blockers and walls.
    BuildCurrentLevelCells();
    return host::Random::Position() == chance;
}

SimPlayResult PlayPreparedSimLevel(const LevelProfile& profile, SimBotKind bot, std::uint64_t seed, double limit,
                                   SimOfferAnswer offer, const SimPlayWatch* watch, bool clear) {
    // The frame and the cells drew nothing: seeding after them is seeding before them.
    host::Random::InitState(seed);
    return PlayStartedScreen(profile, bot, limit, offer, watch, clear, true);
}
