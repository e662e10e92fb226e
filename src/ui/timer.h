#pragma once

#include <string>
#include <utility>

#include "host/object.h"
#include "host/task.h"
#include "ui/kept_text.h"

// Time: the level's duration (IsLevelTarget) or the seconds left as minutes and seconds, every
// frame; from ten seconds left on it sounds "TimeWarrning" once a second until the time is up.
class Timer : public host::Cloneable<Timer> {
public:
    std::string label;
    bool IsLevelTarget = false;

    // Minutes and seconds, each at least two digits: 75 -> "01:15", 6000 -> "100:00".
    static std::string ToTimerFormat(float t);
    // The warning: waits while more than ten seconds are left, then sounds once a second.
    host::Task TimeWarrning();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    KeptText<std::pair<int, int>> shown_;  // minutes and seconds
};
