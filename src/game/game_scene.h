#pragma once

#include <cstdint>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/advert_settings.h"

// How the game screen is assembled.
struct GameSceneOptions {
    // The game's data folder the looks come from; empty for the game's own.
    std::filesystem::path assets;
    // The page shown on the first frame.
    std::string defaultPage = "LevelList";
    // The advert networks installed for this game and the interstitial pacing.
    AdvertSettings adverts;
};

// Creates the game screen, the same in the window and headless (where it draws through the
// null renderer): loads the looks of `options.assets` (LoadTemplateLooks) and its interface
// texts (ui/strings.json), fills the level directory from its level files (InstallLevelFiles), then the
// controllers, each on its own scene object named after it, in this order: FieldCamera (with
// the host camera), AudioAssistant (music and effects sources, the sounds), ContentAssistant
// (the template catalogue, every template with its look), FieldAssistant, SessionAssistant,
// AnimationAssistant, ControlAssistant (reading through the board camera), UIServer (the
// page table) and AdManager (its ad units, placement and pacing, over the built-in advert
// networks installed with `options.adverts`); then the backdrop (AddBackdrop), the board page's display (LevelHud) and the
// result pages (ResultScreen, on an object of that name, whose buttons call the session's
// navigation). Every controller wakes in this call; their first frame is the scene's next.
// False with a reason, and nothing built, when the looks or the texts cannot be read.
bool BuildGameScene(const GameSceneOptions& options, std::string& error);
// The same, logging the reason.
void BuildGameScene(const GameSceneOptions& options = {});

// A fresh headless world before a game is built: empty scene, clock at zero, no input, the
// default screen, silent audio, no advert networks and no advert manager, the game's random
// numbers seeded, an empty debug panel.
// Settings are the caller's to choose.
void ResetHeadlessWorld(std::uint64_t seed);

// The page names the game asks for, in the page table of the screen.
const std::vector<std::string>& GamePageNames();

// Builds the board of LevelProfile::main and starts its session, zooms the camera to the
// board and shows the page "Field": what the level popup's play button does.
void StartCurrentLevel();
