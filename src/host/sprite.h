#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/vector.h"

namespace host {

// A piece of art: the SVG file that draws it and the size it takes in the world.
struct SpriteAsset {
    std::string name;
    std::filesystem::path file;
    float width = 1.0f;   // world units covered by the whole drawing
    float height = 1.0f;
    float pivotX = 0.5f;  // point of the drawing placed on the object: 0 left .. 1 right
    float pivotY = 0.5f;  //                                            0 bottom .. 1 top
    int pixelWidth = 0;   // the drawing's own size, from the file
    int pixelHeight = 0;
    // Border, in the drawing's own units, of art meant to stretch in nine pieces (corners
    // kept, edges and middle stretched); 0 for art that scales whole.
    float nineSlice = 0;
    // White art meant to take the colour of its renderer.
    bool tint = false;
};

// A sprite by art name, as renderers and decorations hold it. The registry maps names to
// files: data/art/manifest.json lists them with their size in board cells
// (`{"chip_red": {"file": "chip_red.svg", "size": [1, 1]}, ...}`), and every other SVG of the
// art folder is known by its file name, 128 of its units to a cell.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name) : name_(std::move(name)) {}  // NOLINT: a name reads as its sprite
    Sprite(const char* name) : name_(name ? name : "") {}  // NOLINT

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    // The asset behind the name, or nullptr when no art of that name is known.
    const SpriteAsset* asset() const;
    // Size in world units (1 x 1 for unknown art).
    Vector2 size() const;
    bool operator==(const Sprite& o) const = default;

    // --- Registry ---------------------------------------------------------------------
    // Registers the art of `artDir`: manifest.json when present, then every other *.svg.
    // Returns false, with a reason, when the manifest exists but is malformed.
    static bool LoadArt(const std::filesystem::path& artDir, std::string& error);
    static void Register(SpriteAsset asset);
    static const SpriteAsset* Find(std::string_view name);
    static std::vector<std::string> Names();
    static void ClearRegistry();
    // Raised whenever art is registered or the registry cleared: sizes read at the same count hold.
    static std::uint64_t RegistryRevision() { return registryRevision_; }
    // World size of one board cell, the unit of the manifest's sizes.
    static constexpr float kCell = 0.7f;
    // World units per unit of an SVG that the manifest gives no size for.
    static constexpr float kDefaultUnitsPerPixel = kCell / 128.0f;

private:
    static inline std::uint64_t registryRevision_ = 0;
    std::string name_;
};

}  // namespace host
