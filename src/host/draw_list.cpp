/*
 * Gathers a frame's geometry into shared vertex and index arrays, of which each item owns one
 * contiguous range. Begin opens an item and the other adding calls extend the last one, so an item
 * must be finished before the next Begin. Sort moves only the items, leaving their ranges valid,
 * but the last item may then be a different one, so it belongs after all the adding.
 */
#include "host/draw_list.h"

#include <algorithm>

#include "host/drawable.h"

namespace host {

DrawItem& DrawList::Begin(const Drawable& drawable, float z, std::string_view texture, Vector2 textureExtent) {
    DrawItem item;
    item.layer = drawable.sortingLayerID();
    item.order = drawable.sortingOrder;
    item.depth = z;
    item.sequence = sequence_++;
    item.texture = std::string(texture);
    item.textureExtent = textureExtent;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.firstIndex = static_cast<std::uint32_t>(indices_.size());
    items_.push_back(std::move(item));
    // The reference points into items_, so the next Begin may leave it dangling.
    return items_.back();
}

std::uint32_t DrawList::Vertex(const DrawVertex& v) {
    DrawItem& item = items_.back();
    vertices_.push_back(v);
    return item.vertexCount++;
}

void DrawList::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    DrawItem& item = items_.back();
    // Indices count from the item's own first vertex: an item with firstVertex 4 still starts at
    // 0, and a reader has to add firstVertex.
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    item.indexCount += 3;
}

void DrawList::Quad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    const std::uint32_t ia = Vertex(a), ib = Vertex(b), ic = Vertex(c), id = Vertex(d);
    // Both triangles share the diagonal from a to c.
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
}

void DrawList::Text(const Drawable& drawable, float z, WorldText text) {
    DrawItem& item = Begin(drawable, z);
    item.isText = true;
    item.text = std::move(text);
}

void DrawList::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    sequence_ = 0;
}

}  // namespace host
