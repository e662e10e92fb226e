#include "core/utils.h"
#include "host/time.h"

host::Task Utils::WaitFor(std::function<bool()> condition, float delay) {
    float t = 0;
    while (!(t > delay)) {
        if (condition()) t += host::Time::unscaledDeltaTime();
        else t = 0;
        co_await host::NextFrame{};
    }
}
