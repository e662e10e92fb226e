#include "core/utils.h"
#include "host/clock.h"

host::Task Utils::WaitFor(std::function<bool()> condition, float delay) {
    float t = 0;
    while (!(t > delay)) {
        if (condition()) t += host::Clock::realFrameTime();
        else t = 0;
        co_await host::NextFrame{};
    }
}
