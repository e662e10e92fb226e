/*
 * Reads the options of the commands that show the game, and starts the game as they ask.
 * ParseWindowGameOptions fills a WindowGameOptions and stops at the first bad argument;
 * StartWindowGame takes the result, loads the level if one is named, chooses the settings store,
 * resets the shared state and builds the scene, in that order. Both return false with the reason
 * in `error`. The store, scene, clock and random generator belong to the whole process, so a start
 * affects everything else that uses them.
 */
#include "tools/window_game.h"

#include <algorithm>
#include <charconv>

#include "core/level_fault.h"
#include "core/level_file.h"
#include "core/level_directory.h"
#include "core/level_profile.h"
#include "debug/debug_overlay.h"
#include "game/game_scene.h"
#include "game/level_files.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/particle_system.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "tools/assets_dir.h"
#include "tools/settings_file.h"
#include "host/application.h"
#include "ui/game_settings.h"

namespace {

// Accepts only text that is a number from end to end: "12x" stops at the x and is refused, as are
// empty text, a leading plus and a value too large for int. `out` changes only on success, so a
// caller's default survives a bad value.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// What only a window has: the debug overlay (F1), over everything else on the screen.
void AddWindowInterface() {
    host::Application::ResetQuit();
    host::SceneObject::Create("DebugOverlay")->AddBehaviour<DebugOverlay>()->paintOrder = 100;
}

}  // namespace

bool ParseWindowGameOptions(std::string_view command, std::span<const std::string> args, WindowGameOptions& o,
                            std::string& error) {
    const bool shot = command == "shot";
    const std::string see = " (see chipfall help " + std::string(command) + ")";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help ends the parsing at once, with the later arguments unread and the required
            // options and assets folder unchecked, so a caller must look at `help` before using
            // the rest.
            o.help = true;
            return true;
        }
        // For `shot` the advert options are not looked up at all, so they fall through to the
        // unknown option message.
        const bool advert = !shot && std::find(AdvertOptions::Names().begin(), AdvertOptions::Names().end(),
                                               std::string_view(arg)) != AdvertOptions::Names().end();
        const bool known = arg == "--level-number" || arg == "--assets" || arg == "--data-dir" || arg == "--size" ||
                           arg == "--seed" || advert ||
                           (shot && (arg == "--out" || arg == "--frames" || arg == "--page" || arg == "--language")) ||
                           (command == "play" && arg == "--record");
        if (!known) {
            error = (arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + arg + "'" + see;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // Moves past the value, so the loop's own step lands on the next option. The value is
        // taken whatever it looks like: "--out --frames" names a file "--frames".
        const std::string& v = args[++i];
        if (advert) {
            if (!o.adverts.Read(arg, v, error)) return false;
            // The pair is also kept as typed, in the order given, beside the form that Read made
            // of it.
            o.advertArgs.insert(o.advertArgs.end(), {arg, v});
        } else if (arg == "--record") {
            o.record = v;
        } else if (arg == "--level-number") {
            int n = 0;
            if (!ParseInt(v, 1, 999, n)) {
                error = "--level-number: '" + v + "' is not a level number from 1 to 999";
                return false;
            }
            o.levelNumber = n;
        } else if (arg == "--assets") {
            o.assets = v;
        } else if (arg == "--data-dir") {
            o.dataDir = v;
        } else if (arg == "--page") {
            o.page = v;
        } else if (arg == "--language") {
            if (v != "en" && v != "ru") {
                error = "--language: '" + v + "' is not en or ru";
                return false;
            }
            o.language = v;
        } else if (arg == "--out") {
            o.out = v;
        } else if (arg == "--frames") {
            if (!ParseInt(v, 1, 100000, o.frames)) {
                error = "--frames: '" + v + "' is not a number of frames from 1 to 100000";
                return false;
            }
        } else if (arg == "--seed") {
            // A seed may use all 64 bits, more than ParseInt can hold. Reading into an unsigned
            // type also refuses a minus sign, and a number past the range comes back as an error.
            std::uint64_t s = 0;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (v.empty() || ec != std::errc() || ptr != v.data() + v.size()) {
                error = "--seed: '" + v + "' is not a whole number";
                return false;
            }
            o.seed = s;
            o.seedGiven = true;
        } else if (arg == "--size") {
            const auto x = v.find('x');
            // "1280x720" splits at the first x into 1280 and 720. In "1280x720x2" the second part
            // is "720x2", which ParseInt refuses because text is left over.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, o.width) ||
                !ParseInt(v.substr(x + 1), 64, 8192, o.height)) {
                error = "--size: '" + v + "' is not WIDTHxHEIGHT in pixels (64 to 8192 each)";
                return false;
            }
        }
    }
    // Options may come in any order, so what is required can only be checked once all of them are
    // read.
    if (shot && !o.levelNumber && o.page.empty()) {
        error = "--level-number N or --page NAME is required" + see;
        return false;
    }
    if (shot && !o.out) {
        error = "--out FILE.png is required" + see;
        return false;
    }
    return ResolveAssetsDir(o.assets, error);
}

std::filesystem::path DefaultDataDir() { return host::Application::UserDataFolder(); }

bool StartWindowGame(const WindowGameOptions& options, bool persistentSettings, std::string& error,
                     SettingsValues* opened) {
    std::shared_ptr<LevelProfile> profile;
    // The level is loaded before anything shared is touched, so a bad level file leaves the
    // settings store and the current scene as they were.
    if (options.levelNumber) {
        const std::filesystem::path file = LevelFilePath(options.assets, *options.levelNumber);
        LevelFileResult level = LoadLevelFile(file);
        if (!level.Ok()) {
            error = level.faults.empty() ? "cannot load the level " + file.string() : FormatLevelFault(level.faults.front());
            return false;
        }
        profile = level.profile;
        // The number asked for replaces whatever number the loaded profile carries.
        profile->level = *options.levelNumber;
    }
    // Given start settings win over a data folder and over persistentSettings: that branch is not
    // reached, so no folder is made and no settings file opened.
    if (options.startSettings) {
        host::SettingsStore::UseMemory();
        for (const auto& [key, value] : *options.startSettings) {
            // The value's type picks the setter. What is neither int nor float is taken as a
            // string, and std::get would throw for another type, so a new kind of value needs its
            // own branch.
            if (const int* i = std::get_if<int>(&value)) host::SettingsStore::SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value)) host::SettingsStore::SetFloat(key, *f);
            else host::SettingsStore::SetString(key, std::get<std::string>(value));
        }
    } else if (options.dataDir || persistentSettings) {
        const std::filesystem::path dir = options.dataDir ? *options.dataDir : DefaultDataDir();
        if (dir.empty()) {
            error = "cannot tell where to keep your progress (HOME is not set); give --data-dir DIR";
            return false;
        }
        // With an error code the call reports a failure instead of throwing; a folder that is
        // already there is no error.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "cannot make the data folder " + dir.string() + ": " + ec.message();
            return false;
        }
        host::SettingsStore::OpenFile(SettingsFilePath(dir).string());
    } else {
        host::SettingsStore::UseMemory();
    }

    // Copied after the store is chosen and before the language is set, so the caller sees the
    // settings as opened, without the effect of a language option.
    if (opened) *opened = SettingsValues(host::SettingsStore::All().begin(), host::SettingsStore::All().end());
    if (!options.language.empty()) GameSettings::SetEng(options.language == "en");

    // The old scene goes and the clock and random state start afresh before BuildGameScene, so
    // that whatever the build draws or times begins from the given seed and not from an earlier
    // game.
    host::Scene::Clear();
    host::Clock::Reset();
    host::Random::InitState(options.seed);
    host::ParticleSystem::RestartSeeds();
    GameSceneOptions scene;
    scene.assets = options.assets;
    // A player's game has its adverts; a picture of the game shows none.
    AdvertSettings adverts;
    if (persistentSettings || options.playerAdverts) adverts.networks = AdvertSettings::ForPlayers();
    scene.adverts = ResolveAdvertSettings(options.adverts, adverts);
    // A level asked for on the command line starts straight on the board.
    scene.startLevel = profile;
    if (!BuildGameScene(scene, error)) return false;
    // Added only once the scene is built; before Scene::Clear above it would belong to the scene
    // being cleared.
    AddWindowInterface();
    // The screen's first frame (pages, music, mix table), then the level as its play button starts it.
    host::FrameDriver(1.0 / 60.0).Step();
    // Without a level number the profile is null, and the game stays on the screen its first frame
    // left.
    if (profile) StartCurrentLevel();
    return true;
}
