// Time as programs see it, with a real and a virtual source.
#pragma once

#include "platform/types.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace norvessa::inline platform {

class Poller;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Millis now() const = 0;
    virtual time_t calendar() const = 0;
    /// Lets time pass until `deadline` or an outside event; true when there was such an event.
    virtual bool sleepUntil(Millis deadline, Poller& poller) = 0;
};

std::unique_ptr<Clock> makeRealClock();
/// Stands still while any task can run, then jumps to the next deadline.
std::unique_ptr<Clock> makeVirtualClock(time_t calendarAtStart);

/// Monotonic time.
Millis now();
/// The same as a 32-bit count of milliseconds, for records that keep one.
uint32_t tickCount();
/// Calendar time in seconds.
uint32_t calendarTime();
/// Local time in a strftime format.
std::string formatTime(const char* format, time_t when = calendarTime());

/// Runs `action` once, from the scheduler and outside any task, so it must not wait. For back ends and
/// simulated peers; programs use timers.
void callLater(Millis delay, std::function<void()> action);

}
