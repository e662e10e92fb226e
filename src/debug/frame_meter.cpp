/*
 * Sums the logic and drawing times over 30 frames, then publishes both averages and the slowest
 * logic frame to the debug panel and starts over.
 */
#include "debug/frame_meter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "debug/debug_panel.h"
#include "host/object.h"

namespace {
std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000.0);
    return text;
}
}  // namespace

void FrameMeter::Add(double logicSeconds, double drawSeconds) {
    logic_ += logicSeconds;
    draw_ += drawSeconds;
    logicMax_ = std::max(logicMax_, logicSeconds);
    DebugPanel::Log("Frame", "Behaviours updated", static_cast<long long>(host::Scene::UpdatedLastFrame()));
    if (++frames_ < kFramesPerFigure) return;
    const double n = static_cast<double>(frames_);
    DebugPanel::Log("Frame", "Logic", Milliseconds(logic_ / n));
    DebugPanel::Log("Frame", "Logic, slowest", Milliseconds(logicMax_));
    DebugPanel::Log("Frame", "Drawing", Milliseconds(draw_ / n));
    // The maximum restarts too, so a slow frame stays on show for one batch, then gives way to the
    // next.
    logic_ = draw_ = logicMax_ = 0;
    frames_ = 0;
}
