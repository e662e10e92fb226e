#pragma once

#include <filesystem>
#include <string>

namespace host {
class SceneObject;
}

// Loads what the looks draw with from the assets folder: the art registry (art/, sizes only,
// nothing rasterised), the drawing layers (sorting_layers.json) and the animation clips
// (clips/). A folder's files are read once per process; later calls put the same registries
// back from memory. False with a reason.
bool LoadTemplateLooks(const std::filesystem::path& assets, std::string& error);

// Gives the template of `key` its look: sprite renderers, clips, trails and particles on it
// and on children made for them. Templates the looks do not know stay as they are.
void DecorateTemplate(host::SceneObject* templateObject, const std::string& key);

// The backdrop behind the board: the background art on a child of the main camera, kept as
// large as the view, and the frame behind the board's cells. Call once the scene's camera
// exists.
void AddBackdrop();
