/*
 * Turns the scene tree into draw calls. Collect walks the objects into a DrawList and sorts it,
 * and Paint then sends the sorted items to the renderer, converting world units to pixels on the
 * way. Render does both for the current camera and paints the interface last. Prepare takes the
 * same path with a different zoom but only readies textures. The list is rebuilt on every call, so
 * nothing is kept between frames.
 */
#include "host/render_pass.h"

#include <algorithm>
#include <vector>

#include "host/camera.h"
#include "host/draw_list.h"
#include "host/drawable.h"
#include "host/renderer.h"
#include "host/screen.h"
#include "host/screen_painter.h"

namespace host {

namespace {

// Depth first, a parent's drawables before its children's. An inactive or dying object hides its
// whole subtree, while a disabled or invisible drawable drops out alone and uses up no sequence
// numbers. `seq` is shared by reference across the recursion: the first drawable starts at 0, the
// second at 1024, the third at 2048, wherever they sit in the tree.
void Gather(const SceneObject* go, DrawList& list, std::uint64_t& seq) {
    if (!go->activeFlag() || go->IsDestroyPending()) return;
    for (const auto& b : go->behaviours()) {
        const auto* d = dynamic_cast<const Drawable*>(b.get());
        if (!d || !d->enabled() || !d->visible) continue;
        list.SetSequence(seq);
        d->Draw(list);
        seq += 1024;  // room for the items of one drawable, in their own order
    }
    for (const SceneObject* c : go->children()) Gather(c, list, seq);
}

}  // namespace

void RenderPass::Collect(DrawList& list) {
    list.Clear();
    std::uint64_t seq = 0;
    for (const SceneObject* root : Scene::RootObjects())
        if (!root->IsTemplate()) Gather(root, list, seq);
    // Sorting has to wait until every root is gathered, because layers cut across the tree; Paint
    // relies on this order.
    list.Sort();
}

namespace {

// Where world points fall on the screen: the camera's centre and pixels per world unit.
struct Projection {
    Vector3 centre;
    float ppu = 1;
    // World y grows upwards and screen y downwards, hence the minus. On a 720 x 1280 screen with
    // the centre at (0, 0) and ppu 128, world (1, 2) lands on pixel (488, 384).
    Vector3 ToScreen(const Vector3& world) const {
        const float halfW = static_cast<float>(Screen::width()) * 0.5f;
        const float halfH = static_cast<float>(Screen::height()) * 0.5f;
        return {halfW + (world.x - centre.x) * ppu, halfH - (world.y - centre.y) * ppu, world.z - centre.z};
    }
};

// The geometry of `item` in screen pixels.
void Project(const DrawList& list, const DrawItem& item, const Projection& p, std::vector<ScreenVertex>& verts,
             std::vector<int>& idx) {
    verts.clear();
    idx.clear();
    for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
        const DrawVertex& v = list.vertices()[item.firstVertex + i];
        const Vector3 s = p.ToScreen({v.position.x, v.position.y, 0});
        verts.push_back({{s.x, s.y}, v.color, v.uv});
    }
    // The indices are copied unchanged, so they must count from the item's own first vertex, which
    // is at 0 in `verts`.
    for (std::uint32_t i = 0; i < item.indexCount; ++i)
        idx.push_back(static_cast<int>(list.indices()[item.firstIndex + i]));
}

}  // namespace

void RenderPass::Prepare(Renderer& renderer, float orthographicSize) {
    const Camera* camera = Camera::current;
    // Checked before Collect, so a back end that prepares nothing does not pay for walking the
    // scene.
    if (!renderer.Prepares() || !camera || !camera->sceneObject()) return;
    DrawList list;
    Collect(list);
    // The orthographic size is half the visible height: 1280 pixels at size 5 give 1280 / 10 = 128
    // pixels per unit. The lower bound keeps a zero or negative size from dividing by zero or
    // flipping the picture.
    const Projection p{camera->sceneObject()->position(),
                       static_cast<float>(Screen::height()) / (2.0f * std::max(orthographicSize, 1e-6f))};
    std::vector<ScreenVertex> verts;
    std::vector<int> idx;
    for (const DrawItem& item : list.items()) {
        // Text and flat shapes use no sprite art, so there is nothing to ready for them.
        if (item.isText || item.indexCount == 0 || item.texture.empty()) continue;
        Project(list, item, p, verts, idx);
        renderer.PrepareGeometry(item.texture, item.textureExtent * p.ppu, verts, idx);
    }
}

void RenderPass::Paint(const DrawList& list, const Camera& camera, Renderer& renderer) {
    const float ppu = camera.PixelsPerUnit();
    // The camera must have a scene object here; Render checks that before it calls.
    const Projection projection{camera.sceneObject()->position(), ppu};
    std::vector<ScreenVertex> verts;
    std::vector<int> idx;
    bool first = true;
    int layer = 0;
    for (const DrawItem& item : list.items()) {
        // One mark for each run of items with equal layers, which is why the list must be sorted.
        // `first` is needed because a picture starting at layer 0 would otherwise match the
        // initial value and get no mark.
        if (first || item.layer != layer) renderer.BeginLayer(item.layer);
        first = false;
        layer = item.layer;
        if (item.isText) {
            const WorldText& w = item.text;
            const Vector3 p = camera.WorldToScreen({w.anchor.x, w.anchor.y, 0});
            TextDraw t;
            t.text = w.text;
            t.position = {p.x, p.y};
            t.pixelHeight = w.height * ppu;
            t.alignment = w.alignment;
            t.color = w.color;
            t.bold = w.bold;
            t.outlineColor = w.outlineColor;
            // The outline is a share of the text height: 0.5 units at 128 pixels per unit is 64
            // pixels, and an outline of 0.1 then becomes 6.4 pixels.
            t.outline = w.outline * t.pixelHeight;
            if (t.pixelHeight >= 1) renderer.DrawText(t);
            continue;
        }
        if (item.indexCount == 0) continue;
        Project(list, item, projection, verts, idx);
        renderer.DrawGeometry(item.texture, item.textureExtent * ppu, verts, idx);
    }
}

void RenderPass::Render(Renderer& renderer) {
    const Camera* camera = Camera::current;
    renderer.BeginFrame(Screen::width(), Screen::height(),
                        camera ? camera->backgroundColor : Color{0, 0, 0, 1});
    // Without a usable camera the world is left out, but the frame is still cleared and the
    // interface still painted.
    if (camera && camera->sceneObject() && camera->sceneObject()->activeInTree()) {
        DrawList list;
        Collect(list);
        Paint(list, *camera, renderer);
    }
    std::vector<ScreenPainter*> painters = Scene::FindAll<ScreenPainter>();
    // The stable sort keeps painters of equal paintOrder in the order FindAll gave them.
    std::stable_sort(painters.begin(), painters.end(),
                     [](const ScreenPainter* a, const ScreenPainter* b) { return a->paintOrder < b->paintOrder; });
    // Each painter of the interface is a layer of its own, above the world's.
    constexpr int kInterfaceLayers = 1 << 20;
    for (std::size_t i = 0; i < painters.size(); ++i) {
        renderer.BeginLayer(kInterfaceLayers + static_cast<int>(i));
        painters[i]->Paint(renderer);
    }
}

}  // namespace host
