#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/line_renderer.h"
#include "host/object.h"
#include "host/task.h"
#include "host/vector.h"

// A jagged, flickering line between two scene objects. It follows both ends every frame,
// re-rolls its bends a few times a second, and fades out by itself, frozen where it was last
// drawn, once either end is gone or inactive.
class Lightning : public host::Cloneable<Lightning> {
public:
    // The two ends; clearing either makes the lightning fade.
    host::Ref<host::SceneObject> start;
    host::Ref<host::SceneObject> end;
    // Number of inner points of the line.
    int bend = 2;
    // Random offset of each inner point.
    std::vector<host::Vector3> bendPoint;
    // Colour of the whole line.
    host::Color color{1, 1, 1, 1};
    // Drawing layer and order of the line.
    std::string sortingLayer = "Effects";
    int sortingOrder = 8;
    // The line renderer of the same object.
    host::Ref<host::LineRenderer> line;
    // Current distance between the ends.
    float distance = 0;
    // Game time of the last re-roll of the bends.
    float lastTime = -100;
    // Re-rolls per second.
    float frequency = 3;
    // The fade-out has begun.
    bool destroing = false;
    // The ends' positions as last read.
    host::Vector3 a{};
    host::Vector3 b{};

    // A copy of the template "Lightning" from `start` to `end` with `bend` inner points in
    // `color`; nullptr when the catalogue has no such template.
    static Lightning* CreateLightning(int bend, host::SceneObject* start, host::SceneObject* end, host::Color color);

    // The fade: waits for the clip playing, plays "LightningFadeOut", then removes the object.
    // A second start ends at once.
    host::Task FadeOut();

    bool ReceiveMessage(std::string_view message) override;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Whether an end is gone or inactive.
    static bool Lost(const host::Ref<host::SceneObject>& end);
};
