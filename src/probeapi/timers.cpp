// One-shot timers.
#include "probeapi/timers.h"

#include "platform/clock.h"

namespace norvessa::probeapi {

TimerId Timers::start(Millis delay, std::function<void()> action) {
    do
        ++lastId_;
    while (lastId_ == 0 || lastId_ == none || timers_.contains(lastId_));
    const Millis due = now() + std::max(delay, 1ms);
    timers_[lastId_] = {due, std::move(action)};
    order_.emplace(due, lastId_);
    setAlarm();
    return lastId_;
}

void Timers::stop(TimerId id) {
    if (const auto timer = timers_.extract(id))
        order_.erase({timer.mapped().due, id});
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
    for (const Millis time = now(); !order_.empty() && order_.begin()->first <= time;)
        fire(order_.begin()->second);
}

void Timers::setAlarm() {
    if (order_.empty() || (alarm_.task == currentTask() && alarm_.due <= order_.begin()->first))
        return;
    if (alarm_.task == currentTask()) // Another task's timer is out of reach; it ends at its first tick.
        killTimer(0, alarm_.id);
    const Millis due = order_.begin()->first;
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
