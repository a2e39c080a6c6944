// One-shot timers that fire from a task's message loop or, in a program that has none, when asked.
#pragma once

#include "platform/windows.h"

#include <set>
#include <unordered_map>

namespace norvessa::probeapi {

using TimerId = uint32_t;

class Timers {
public:
    /// The id that stands for "no timer".
    static constexpr TimerId none = 1000;

    TimerId start(Millis delay, std::function<void()> action);
    void stop(TimerId id);
    /// Runs a timer's action now, and never again. False when there is no such timer.
    bool fire(TimerId id);
    void fireDue();

private:
    struct Timer {
        Millis due;
        std::function<void()> action;
    };
    /// The one platform timer, set for the earliest of ours.
    struct Alarm {
        Millis due = forever;
        TaskId task = 0;
        uint16_t id = 0;
    };

    void setAlarm();

    std::unordered_map<TimerId, Timer> timers_;
    std::set<std::pair<Millis, TimerId>> order_;
    TimerId lastId_ = 0;
    Alarm alarm_;
};

}
