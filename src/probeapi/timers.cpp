// One-shot timers.
#include "probeapi/timers.h"

#include "platform/clock.h"

#include <algorithm>

namespace norvessa::probeapi {

TimerId Timers::start(Millis delay, std::function<void()> action) {
    do
        ++lastId_;
    while (lastId_ == 0 || lastId_ == none || timers_.contains(lastId_));
    const Millis due = now() + std::max(delay, 1ms);
    timers_[lastId_] = {due, ++lastSerial_, std::move(action)};
    order_.push_back({due, lastId_, lastSerial_});
    std::push_heap(order_.begin(), order_.end());
    setAlarm();
    return lastId_;
}

void Timers::stop(TimerId id) {
    timers_.erase(id);
}

void Timers::dropStopped() {
    while (!order_.empty()) {
        const auto found = timers_.find(order_.front().id);
        if (found != timers_.end() && found->second.serial == order_.front().serial)
            return;
        std::pop_heap(order_.begin(), order_.end());
        order_.pop_back();
    }
}

bool Timers::fire(TimerId id) {
    const auto found = timers_.find(id);
    if (found == timers_.end())
        return false;
    const auto action = std::move(found->second.action);
    stop(id);
    action();
    return true;
}

void Timers::fireDue() {
    for (const Millis time = now(); dropStopped(), !order_.empty() && order_.front().due <= time;)
        fire(order_.front().id);
}

void Timers::setAlarm() {
    dropStopped();
    if (order_.empty() || (alarm_.task == currentTask() && alarm_.due <= order_.front().due))
        return;
    if (alarm_.task == currentTask()) // Another task's timer is out of reach; it ends at its first tick.
        killTimer(0, alarm_.id);
    const Millis due = order_.front().due;
    const auto id = std::make_shared<uint16_t>();
    *id = setTimer(0, 0, due - now(), [this, id] {
        killTimer(0, *id);
        if (alarm_.task == currentTask() && alarm_.id == *id)
            alarm_ = {};
        fireDue();
        setAlarm();
    });
    alarm_ = {due, currentTask(), *id};
}

}
