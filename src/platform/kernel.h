// Everything that one desktop owns. Private to the platform.
#pragma once

#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/fiber.h"
#include "platform/poller.h"
#include "platform/sockets.h"
#include "platform/tasks.h"
#include "platform/windows.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace norvessa::inline platform {

/// Objects by type, destroyed newest first, since a later one may use an earlier one.
class StateSet {
public:
    void* get(std::type_index type, detail::StateFactory create);
    /// Destroys all but the `keep` oldest.
    void clear(size_t keep = 0);

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> objects_;
};

using AlarmKey = std::pair<Millis, uint64_t>;

struct Timer {
    Millis period;
    std::function<void()> procedure;
    AlarmKey alarm;
    bool tickQueued = false;
};

struct Task {
    /// What a sleeping task waits for.
    struct Wait {
        const std::function<bool()>* condition;
        Millis deadline;
        Task* onBehalfOf;
    };

    TaskId id = 0;
    std::string name;
    std::filesystem::path directory;
    std::shared_ptr<Console> console;
    StateSet state;
    std::vector<std::function<void(int)>> endActions;

    std::deque<MSG> queue;
    std::optional<int> quitStatus;
    std::map<std::pair<HWND, uint16_t>, Timer> timers;
    uint16_t lastTimerId = 0;

    std::unique_ptr<Fiber> fiber; ///< None for the root task.
    std::optional<Wait> wait;
    int guests = 0; ///< Sent messages in progress on other stacks; the task's own stack rests meanwhile.
    unsigned messagesTaken = 0;
    int idleYields = 0;
    int refusedWaits = 0;
    bool ended = false;
};

struct Window {
    WindowOptions options;
    Task* task;
    uint64_t serial;
    Show shown = Show::Hidden;
    bool enabled = true;
    bool destroying = false;
    std::map<std::string, LPARAM> properties;
    std::unique_ptr<WindowView> view;
};

struct Kernel {
    std::filesystem::path home;
    std::unique_ptr<Clock> clock;
    Poller poller;
    std::unique_ptr<Network> network;
    std::unique_ptr<MessageBoxes> boxes;
    int openQuestions = 0;
    bool endRequested = false;
    HWND suiteWindow = 0;
    TaskId endRefusedBy = 0;
    uint32_t endRound = 0;        ///< Of the end that the programs were last asked about.
    uint32_t refusedEndRound = 0; ///< The last of those that a program refused.
    int keepingQuestions = 0;
    StateSet state;

    Task root;
    std::vector<std::unique_ptr<Task>> tasks;
    Task* running = &root;
    Task* current = &root;
    bool ending = false;
    HINSTANCE lastInstance = 0;
    /// Tells an outer event loop that there is work, when it arises outside the scheduler.
    std::function<void()> wakeUp;

    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    HWND lastWindow = 0;
    uint64_t windowSerial = 0;

    std::map<AlarmKey, std::function<void()>> alarms;
    uint64_t alarmSerial = 0;

    AlarmKey addAlarm(Millis when, std::function<void()> action);
    Task* findTask(TaskId id);
    HINSTANCE newInstance();
    /// Fires the due alarms and resumes each task that can go on; false when there was nothing to do.
    bool runRound();
    Millis nextDeadline() const;
    void notify();
    /// Gives back what an ended task still holds.
    void release(Task& task);
};

/// The desktop's kernel. A plain program that has made no desktop gets one with the real back ends.
Kernel& kernel();

/// Ends the task's windows without calling their procedures, whose objects are gone, and empties its queue.
void dropWindowsAndMessages(Task& task);
/// Stops the window's timers and discards the messages queued for it.
void dropMessagesFor(Task& task, HWND window);
/// Runs `call` with `receiver` as the current task.
LRESULT callAs(Task& receiver, const std::function<LRESULT()>& call);
bool isModuleInstance(HINSTANCE instance);

}
