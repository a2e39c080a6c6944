// Posting, sending and taking messages, and the timers that feed a task's queue.
#include "platform/kernel.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace norvessa::inline platform {
namespace {

constexpr MessageId firstRegisteredMessage = 0xC000;

std::shared_ptr<Window> findWindow(HWND handle) {
    const auto found = kernel().windows.find(handle);
    return found == kernel().windows.end() ? nullptr : found->second;
}

Task* timerTask(HWND window) {
    if (window == 0)
        return kernel().current;
    const auto found = findWindow(window);
    return found ? found->task : nullptr;
}

Timer* findTimer(Task& task, const MSG& msg) {
    if (msg.message != WM_TIMER)
        return nullptr;
    const auto found = task.timers.find({msg.hwnd, msg.wParam});
    return found == task.timers.end() ? nullptr : &found->second;
}

void armTimer(Task& task, const MSG& tick, Millis due) {
    findTimer(task, tick)->alarm = kernel().addAlarm(due, [&task, tick, due] {
        Timer& timer = *findTimer(task, tick);
        if (!std::exchange(timer.tickQueued, true))
            task.queue.push_back(tick);
        const Millis time = now();
        armTimer(task, tick, due + timer.period > time ? due + timer.period : time + timer.period);
    });
}

std::deque<MSG>::iterator findQueued(Task& task, HWND window, MessageId message) {
    return std::ranges::find_if(task.queue, [=](const MSG& msg) {
        return (window == 0 || msg.hwnd == window) && (message == 0 || msg.message == message);
    });
}

MSG take(Task& task, std::deque<MSG>::iterator position) {
    const MSG msg = *position;
    task.queue.erase(position);
    task.idleYields = 0;
    if (Timer* const timer = findTimer(task, msg))
        timer->tickQueued = false;
    return msg;
}

/// A task that keeps its own queue full would otherwise never give way.
void shareTheThread(Task& task) {
    constexpr int messagesInOneTurn = 64;
    if (++task.messagesTaken % messagesInOneTurn == 0)
        sleepFor(0ms);
}

}

MessageId registerWindowMessage(std::string_view name) {
    // Process-wide, so that a number may be kept in a constant and means the same on every desktop.
    static std::map<std::string, MessageId> numbers;
    return numbers.try_emplace(toLower(name), firstRegisteredMessage + numbers.size()).first->second;
}

bool postMessage(const MSG& msg) {
    if (msg.hwnd == HWND_BROADCAST) {
        for (const HWND window : enumWindows())
            postMessage(window, msg.message, msg.wParam, msg.lParam);
        return true;
    }
    const auto window = findWindow(msg.hwnd);
    if (window) {
        window->task->queue.push_back(msg);
        kernel().notify();
    }
    return window != nullptr;
}

bool postMessage(HWND window, MessageId message, WPARAM wParam, LPARAM lParam) {
    return postMessage({window, message, wParam, lParam});
}

bool postBlock(HWND window, MessageId message, WPARAM wParam, HGLOBAL block) {
    const MSG msg{window, message, wParam, block, [](LPARAM handle) { globalFree(lowWord(handle)); }};
    const bool posted = window != HWND_BROADCAST && postMessage(msg);
    if (!posted)
        globalFree(block);
    return posted;
}

LRESULT sendMessage(HWND handle, MessageId message, WPARAM wParam, LPARAM lParam) {
    if (handle != HWND_BROADCAST)
        return dispatchMessage({handle, message, wParam, lParam});
    for (const HWND window : enumWindows())
        sendMessage(window, message, wParam, lParam);
    return 0;
}

LRESULT dispatchMessage(const MSG& msg) {
    const auto window = findWindow(msg.hwnd);
    Task& task = window ? *window->task : *kernel().current;
    if (const Timer* const timer = findTimer(task, msg); timer && timer->procedure) {
        return callAs(task, [procedure = timer->procedure] { // A copy: it may kill its own timer.
            procedure();
            return 0;
        });
    }
    if (window)
        return callAs(task, [&] { return window->options.procedure(msg); });
    if (msg.discard)
        msg.discard(msg.lParam);
    return 0;
}

void postQuitMessage(int exitStatus) {
    Task& task = *kernel().current;
    task.quitStatus = task.quitStatus.value_or(0) != 0 ? task.quitStatus : exitStatus;
    kernel().notify();
}

bool getMessage(MSG& msg) {
    Task& task = *kernel().current;
    shareTheThread(task);
    while (!desktopEnding()) {
        if (!task.queue.empty()) {
            msg = take(task, task.queue.begin());
            return true;
        }
        if (task.quitStatus)
            break;
        waitUntil([&] { return !task.queue.empty() || task.quitStatus; });
    }
    return false;
}

std::optional<MSG> peekMessage(HWND window, MessageId message) {
    Task& task = *kernel().current;
    const auto found = findQueued(task, window, message);
    return found == task.queue.end() ? std::nullopt : std::optional(take(task, found));
}

bool isMessageQueued(HWND window, MessageId message) {
    Task* const task = timerTask(window);
    return task && findQueued(*task, window, message) != task->queue.end();
}

int runMessageLoop() {
    for (MSG msg; getMessage(msg);)
        dispatchMessage(msg);
    return kernel().current->quitStatus.value_or(0);
}

bool pumpUntil(const std::function<bool()>& condition, Millis timeout,
               const std::function<bool(const MSG&)>& stopAt) {
    Task& task = *kernel().current;
    const Millis deadline = timeout == forever ? forever : now() + timeout;
    while (!condition()) {
        if (desktopEnding() || task.quitStatus || now() >= deadline)
            return false;
        if (task.queue.empty()) {
            waitUntil([&] { return !task.queue.empty() || task.quitStatus || condition(); },
                      deadline == forever ? forever : deadline - now());
        } else if (stopAt && stopAt(task.queue.front())) {
            return false;
        } else {
            dispatchMessage(take(task, task.queue.begin()));
            shareTheThread(task);
        }
    }
    return true;
}

uint16_t setTimer(HWND window, uint16_t id, Millis period, std::function<void()> procedure) {
    Task* const task = timerTask(window);
    if (!task || (window == 0 && task->timers.size() >= UINT16_MAX))
        return 0;
    if (window == 0) {
        do
            id = task->lastTimerId = task->lastTimerId % UINT16_MAX + 1;
        while (task->timers.contains({0, id}));
    }
    killTimer(window, id);
    period = std::max(period, 1ms);
    task->timers[{window, id}] = {period, std::move(procedure)};
    armTimer(*task, {window, WM_TIMER, id}, now() + period);
    return id;
}

bool killTimer(HWND window, uint16_t id) {
    Task* const task = timerTask(window);
    const Timer* const timer = task ? findTimer(*task, {window, WM_TIMER, id}) : nullptr;
    if (!timer)
        return false;
    kernel().alarms.erase(timer->alarm);
    if (timer->tickQueued)
        std::erase_if(task->queue, [&](const MSG& msg) { return findTimer(*task, msg) == timer; });
    task->timers.erase({window, id});
    return true;
}

void dropMessagesFor(Task& task, HWND window) {
    std::erase_if(task.timers, [=](const auto& entry) {
        if (entry.first.first == window)
            kernel().alarms.erase(entry.second.alarm);
        return entry.first.first == window;
    });
    std::erase_if(task.queue, [=](const MSG& msg) {
        if (msg.hwnd == window && msg.discard)
            msg.discard(msg.lParam);
        return msg.hwnd == window;
    });
}

}
