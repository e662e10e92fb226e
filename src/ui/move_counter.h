#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"
#include "ui/kept_text.h"

// Moves: the level's move count (IsLevelTarget) or the moves left, every frame.
class MoveCounter : public host::Cloneable<MoveCounter> {
public:
    host::Watched<std::string> label;
    bool IsLevelTarget = false;

protected:
    void OnEnabled() override {
        WakeFrames();
        OnFrame();
    }
    void OnFrame() override;

private:
    KeptText<int> shown_;
};
