// One-shot timers that fire from a task's message loop or, in a program that has none, when asked.
#pragma once

#include "platform/windows.h"

#include <unordered_map>
#include <vector>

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
        uint64_t serial; ///< Tells this timer's place in order_ from that of a stopped one with its id.
        std::function<void()> action;
    };
    struct Place {
        Millis due;
        TimerId id;
        uint64_t serial;
        /// The earliest first, and of those the lowest id.
        bool operator<(const Place& other) const {
            return std::pair(due, id) > std::pair(other.due, other.id);
        }
    };
    /// The one platform timer, set for the earliest of ours.
    struct Alarm {
        Millis due = forever;
        TaskId task = 0;
        uint16_t id = 0;
    };

    void setAlarm();
    /// Drops the places of stopped timers from the front of order_, so that it names the earliest timer.
    void dropStopped();

    std::unordered_map<TimerId, Timer> timers_;
    /// A heap of the timers' places. A stopped timer's place stays until it comes to the front: a request's
    /// timer is nearly always stopped, and a heap in one vector needs no node for each timer.
    std::vector<Place> order_;
    TimerId lastId_ = 0;
    uint64_t lastSerial_ = 0;
    Alarm alarm_;
};

}
