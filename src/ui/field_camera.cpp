#include "ui/field_camera.h"

#include <algorithm>
#include <cmath>

#include "board/field_assistant.h"
#include "host/camera.h"
#include "host/render_pass.h"
#include "host/renderer.h"
#include "host/screen.h"
#include "host/clock.h"

void FieldCamera::OnCreate() {
    main = this;
    sceneObject()->SetPosition(menuView);
    if (host::Camera* camera = CameraComponent()) camera->orthographicSize = defaultFOV;
    currentOrientation = Orientation();
}

void FieldCamera::OnDestroyed() {
    if (main == this) main = nullptr;
}

void FieldCamera::OnFrame() {
    const ScreenOrientation now = Orientation();
    if (now != currentOrientation) {
        currentOrientation = now;
        ShowField();
    }
    // The orientation changes only with the screen's size.
    SleepFrames();
    host::Screen::WakeOnResize(this);
}

host::Camera* FieldCamera::CameraComponent() const { return GetBehaviour<host::Camera>(); }

ScreenOrientation FieldCamera::Orientation() {
    return host::Screen::width() > host::Screen::height() ? ScreenOrientation::Landscape
                                                           : ScreenOrientation::Portrait;
}

float FieldCamera::FitSize(int boardWidth, int boardHeight) {
    const float widthTerm = static_cast<float>(boardWidth) * 0.37f * static_cast<float>(host::Screen::height()) /
                            static_cast<float>(host::Screen::width());
    const float heightTerm = static_cast<float>(boardHeight) * 0.45f;
    return std::max(widthTerm, heightTerm);
}

void FieldCamera::ShowField() { StartTask(ShowFieldRoutine()); }

void FieldCamera::HideField() { StartTask(HideFieldRoutine()); }

host::Task FieldCamera::ShowFieldRoutine() {
    if (!FieldAssistant::main || !FieldAssistant::main->field) co_return;
    const float size = FitSize(FieldAssistant::width(), FieldAssistant::height());
    // The board's art, rasterised now for the size it will rest at, is ready before the zoom's
    // first frame.
    host::RenderPass::Prepare(host::Renderer::Current(), size);
    co_await Zoom(boardView, size);
}

host::Task FieldCamera::HideFieldRoutine() { co_await Zoom(menuView, defaultFOV); }

host::Task FieldCamera::Zoom(host::Vector3 position, float size) {
    // The zoom may run as another behaviour's task (the session waits for it), so it finds
    // the camera afresh after every wait instead of keeping a pointer.
    host::Ref<FieldCamera> self = this;
    host::Camera* camera = CameraComponent();
    const host::Vector3 fromPosition = sceneObject()->position();
    const float fromSize = camera ? camera->orthographicSize : size;
    float t = 0;
    while (t < 1) {
        if (!self) co_return;
        // Slow at both ends, fastest in the middle.
        t += (0.5f - std::fabs(0.5f - t) + 0.05f) * host::Clock::realFrameTime() * 6.0f;
        const float k = std::min(t, 1.0f);
        self->sceneObject()->SetPosition(host::Vector3::Lerp(fromPosition, position, k));
        if (host::Camera* c = self->CameraComponent()) c->orthographicSize = fromSize + (size - fromSize) * k;
        co_await host::NextFrame{};
    }
}
