// A timer counted in the scheduler's ticks.
#pragma once

#include "platform/types.h"

namespace norvessa::polling {

constexpr Millis tickPeriod = 100ms;
constexpr int ticksPerSecond = 1s / tickPeriod;

class SoftTimer {
public:
    void arm(int ticks) { remaining_ = ticks; }
    void stop() { remaining_ = 0; }
    bool armed() const { return remaining_ > 0; }
    /// True on the tick where the count runs out.
    [[nodiscard]] bool tick() { return armed() && --remaining_ == 0; }

private:
    int remaining_ = 0;
};

}
