#pragma once

namespace host {

class Camera;
class DrawList;
class Renderer;

// Paints a frame: every visible drawable of the scene, sorted by layer and order, through
// the main camera, then the screen painters (the interface) on top.
class RenderPass {
public:
    // Gathers every visible drawable of active objects in scene order and sorts the list.
    static void Collect(DrawList& list);
    // Paints a sorted list through `camera` onto `renderer` (screen size from Screen).
    static void Paint(const DrawList& list, const Camera& camera, Renderer& renderer);
    // A whole frame at the current screen size: clear, world, interface. The caller ends it.
    static void Render(Renderer& renderer);
    // Readies on `renderer` the art of the world as the current camera would show it with
    // `orthographicSize` (where a zoom is heading), drawing nothing. Nothing happens on a
    // back end that prepares nothing (headless).
    static void Prepare(Renderer& renderer, float orthographicSize);
};

}  // namespace host
