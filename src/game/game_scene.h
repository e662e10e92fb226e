#pragma once

#include <string>
#include <vector>

#include "game/template_catalogue.h"

// How the game screen is assembled.
struct GameSceneOptions {
    // Gives each object template its look; empty headless.
    TemplateDecorator decorate;
    // The page shown on the first frame.
    std::string defaultPage = "LevelList";
};

// Creates the game screen's controllers, each on its own scene object named after it, in this
// order: FieldCamera (with the host camera), AudioAssistant (music and effects sources, the
// sounds), ContentAssistant (the template catalogue), FieldAssistant, SessionAssistant,
// AnimationAssistant, ControlAssistant (reading through the board camera) and UIServer (the
// page table). Every controller wakes in this call; their first frame is the scene's next.
void BuildGameScene(const GameSceneOptions& options = {});

// The page names the game asks for, in the page table of the screen.
const std::vector<std::string>& GamePageNames();

// Builds the board of LevelProfile::main and starts its session, zooms the camera to the
// board and shows the page "Field": what the level popup's play button does.
void StartCurrentLevel();
