#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/content_assistant_item.h"

namespace host {
class SceneObject;
}

// Gives a template its look (sprite renderers, clips, particles) once its behaviours are in
// place; called once per template with the template's key. The window back end supplies one;
// headless runs leave it empty and the templates carry behaviours and colliders only.
using TemplateDecorator = std::function<void(host::SceneObject* templateObject, const std::string& key)>;

// Every object template the game copies at run time, keyed by object name: cells, chips of each
// colour, stones, sugar drops, bombs of each colour, bomb-mix effects, blockers, walls, marks
// and the short-lived effects (which remove themselves). Feed the result to ContentAssistant's
// cItems before it wakes.
std::vector<ContentAssistantItem> BuildTemplateCatalogue(const TemplateDecorator& decorate = {});
