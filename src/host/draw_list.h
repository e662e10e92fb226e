#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/vector.h"

namespace host {

class Drawable;

// One corner of a drawn triangle, in world coordinates (or screen pixels once projected).
struct DrawVertex {
    Vector2 position;
    Color color;
    Vector2 uv;  // texture coordinates, (0, 0) top left of the drawing
};

// Text placed in the world: the anchor point, the height of a line and how the text box
// sits on the anchor (0, 0: box's top left on the anchor; 0.5, 0.5: centred).
struct WorldText {
    std::string text;  // UTF-8
    Vector2 anchor;
    float height = 0.3f;
    Vector2 alignment{0.5f, 0.5f};
    Color color;
    Color outlineColor{0, 0, 0, 0};
    float outline = 0;  // outline thickness, as a fraction of the line height
    bool bold = false;
};

// One thing to draw: triangles with an optional sprite texture, or a text.
struct DrawItem {
    int layer = 0;
    int order = 0;
    float depth = 0;             // world z: larger is farther and drawn first
    std::uint64_t sequence = 0;  // scene order, the last tie-break
    std::string texture;         // sprite name; empty draws plain colour
    Vector2 textureExtent;       // world size that the whole drawing covers (sets its resolution)
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
    bool isText = false;
    WorldText text;
};

// The frame's drawing, gathered from every visible component and sorted for painting.
class DrawList {
public:
    // Starts the next item for `drawable` (its layer and order) at world depth `z`.
    DrawItem& Begin(const Drawable& drawable, float z, std::string_view texture = {},
                    Vector2 textureExtent = {});
    // Adds a vertex to the current item and returns its index within the item.
    std::uint32_t Vertex(const DrawVertex& v);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A quad of four corners given in order around it (two triangles).
    void Quad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d);
    // Adds a text item for `drawable`.
    void Text(const Drawable& drawable, float z, WorldText text);

    // Orders the items for painting: layer, order, far to near, scene order.
    void Sort();
    void Clear();

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // The scene-order stamp of the next item (set by the collector for each drawable).
    void SetSequence(std::uint64_t s) { sequence_ = s; }

private:
    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t sequence_ = 0;
};

}  // namespace host
