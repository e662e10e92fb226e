#pragma once

#include <cstdint>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/advert_settings.h"
class LevelProfile;

// How the game screen is assembled.
struct GameSceneOptions {
    // The game's data folder the looks come from; empty for the game's own.
    std::filesystem::path assets;
    // The advert networks installed for this game and the interstitial pacing.
    AdvertSettings adverts;
    // The page shown on the first frame; empty for the interface data's own.
    std::string defaultPage;
    // A level to start straight on the board (--level, the simulator): it becomes the current
    // level before the first frame, which shows "Field" (no title page, no rate prompt); the
    // caller starts it with StartCurrentLevel after that frame. Its map button, if the map
    // has one of its number, plays it on a restart.
    std::shared_ptr<LevelProfile> startLevel;
    // The screen of a level started straight on the board, but the level named later, before
    // the first frame, with SetStartLevel: one screen built for many plays of any level.
    bool startOnBoard = false;
};

// Creates the game screen, the same in the window and headless (where it draws through the
// null renderer): loads the looks of `options.assets` (LoadTemplateLooks) and its interface
// texts (ui/strings.json), fills the level directory from its level files (InstallLevelFiles), then the
// controllers, each on its own scene object named after it, in this order: FieldCamera (with
// the host camera), AudioAssistant (music and effects sources, the sounds), ContentAssistant
// (the template catalogue, every template with its look), FieldAssistant, SessionAssistant,
// AnimationAssistant, ControlAssistant (reading through the board camera), AdManager (its ad
// units, placement and pacing, over the built-in advert networks installed with
// `options.adverts`); the backdrop (AddBackdrop); then UIServer with the whole interface from ui/ (InterfaceLoader: pages,
// panels, the level map with a button per level file), whose map buttons then open the levels
// of the level directory. Every controller wakes in this call; their first frame is the
// scene's next. False with a reason when the looks, the texts or the interface data are faulty.
bool BuildGameScene(const GameSceneOptions& options, std::string& error);
// The same, logging the reason.
void BuildGameScene(const GameSceneOptions& options = {});

// A fresh headless world before a game is built: empty scene, clock at zero, no input, the
// default screen, silent audio, no advert networks and no advert manager, the game's random
// numbers seeded, an empty debug panel.
// Settings are the caller's to choose.
void ResetHeadlessWorld(std::uint64_t seed);

// Makes `profile` the level a screen built with `startOnBoard` starts: the current level, and
// the profile of its map button if the map has one of its number. What BuildGameScene does last
// with `startLevel`.
void SetStartLevel(std::shared_ptr<LevelProfile> profile);

// Builds the board of LevelProfile::main and starts its session, zooms the camera to the
// board and shows the page "Field": a level started straight on the board (--level).
void StartCurrentLevel();
// StartCurrentLevel in two halves, with the random numbers free to be seeded between them. The
// first builds the board's cells (FieldAssistant::CreateCells), drawing no number; false when
// there is no level or no board to start. The second, after a first half that returned true,
// does the rest: the chips, the session, the camera and the page.
bool BuildCurrentLevelCells();
void FinishCurrentLevelStart();
