#pragma once

#include "host/object.h"
#include "host/task.h"
#include "host/vector.h"

namespace host {
class Camera;
}

// Which way up the screen is: taller than wide, or wider than tall.
enum class ScreenOrientation { Portrait, Landscape };

// The board's camera: rests on the menu view, glides and zooms to fit the board when a level
// starts, glides back when it ends, and refits when the screen turns. It drives the host
// camera on its own object (position and orthographic size).
class FieldCamera : public host::Cloneable<FieldCamera> {
public:
    static inline FieldCamera* main = nullptr;

    // Orthographic size (half the visible height) of the menu view.
    float defaultFOV = 2;
    ScreenOrientation currentOrientation = ScreenOrientation::Portrait;

    static constexpr host::Vector3 menuView{0, 7, -10};
    static constexpr host::Vector3 boardView{0, 0, -10};

    // Starts the zoom to the board (nothing when there is no board).
    void ShowField();
    // Starts the zoom back to the menu view.
    void HideField();
    // The same moves as tasks a caller can wait for. They run on real time, so they finish
    // while the game clock is stopped, in about 0.8 s at any frame rate.
    host::Task ShowFieldRoutine();
    host::Task HideFieldRoutine();

    // The orthographic size that fits a board of this many cells on the current screen.
    static float FitSize(int boardWidth, int boardHeight);
    static ScreenOrientation Orientation();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    host::Camera* CameraComponent() const;
    // One glide of the camera object to `position` and of its size to `size`.
    host::Task Zoom(host::Vector3 position, float size);
};
