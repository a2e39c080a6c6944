// The real and the virtual clock.
#include "platform/kernel.h"

namespace norvessa::inline platform {
namespace {

class RealClock final : public Clock {
public:
    Millis now() const override {
        return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
    }
    time_t calendar() const override { return std::time(nullptr); }
    bool sleepUntil(Millis deadline, Poller& poller) override {
        return poller.poll(deadline == forever ? forever : deadline - now());
    }
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(time_t calendarAtStart) : start_(calendarAtStart) {}

    Millis now() const override { return uptimeAtStart + elapsed_; }
    time_t calendar() const override { return start_ + elapsed_ / 1s; }
    bool sleepUntil(Millis deadline, Poller&) override {
        if (deadline == forever) {
            std::fputs("deadlock: every task waits for something that cannot happen\n", stderr);
            std::abort();
        }
        elapsed_ = std::max(elapsed_, deadline - uptimeAtStart);
        return false;
    }

private:
    /// Not 0, which programs take for "never".
    static constexpr Millis uptimeAtStart = 1000s;
    time_t start_;
    Millis elapsed_{};
};

}

std::unique_ptr<Clock> makeRealClock() {
    return std::make_unique<RealClock>();
}

std::unique_ptr<Clock> makeVirtualClock(time_t calendarAtStart) {
    return std::make_unique<VirtualClock>(calendarAtStart);
}

Millis now() {
    return kernel().clock->now();
}

uint32_t tickCount() {
    return static_cast<uint32_t>(now().count());
}

uint32_t calendarTime() {
    return static_cast<uint32_t>(kernel().clock->calendar());
}

std::string formatTime(const char* format, time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[128];
    return {text, std::strftime(text, sizeof text, format, &local)};
}

void callLater(Millis delay, std::function<void()> action) {
    kernel().addAlarm(now() + delay, std::move(action));
}

}
