// The scheduler. A sleeping task is a condition and a deadline; a round resumes those that can go on.
#include "platform/kernel.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::inline platform {
namespace {

// Runs tasks as fibers that hand over control by waiting, one at a time. A waiting fiber leaves
// its condition and deadline in task.wait and suspends. runRound fires due alarms and resumes the
// tasks that can go on; runSchedulerUntil, entered when a task without a fiber waits, repeats such
// rounds and sleeps on the poller between them. k.running is the task whose stack executes and
// k.current the one it acts for, which callAs can make differ.
constexpr HINSTANCE firstInstance = 33;
constexpr HINSTANCE lastUsableInstance = 0x7FFF;
constexpr int crashedStatus = 70;
constexpr int freeYields = 2;
constexpr Millis idleYieldSleep = 10ms;
constexpr int roundsBetweenPolls = 16;

/// Unwinds a task that ignores the end of the desktop and keeps trying to wait.
struct Abandoned {};
constexpr int refusedWaitLimit = 10000;

// Returns when the task waits or ends. Both pointers are saved, because startTask resumes a new
// task from inside another one.
void resume(Kernel& k, Task& task) {
    Task* const running = std::exchange(k.running, &task);
    Task* const current = std::exchange(k.current, task.wait ? task.wait->onBehalfOf : &task);
    // Cleared before the switch: the task may store its next wait before resume returns.
    task.wait.reset();
    task.fiber->resume();
    k.running = running;
    k.current = current;
}

bool canGoOn(Kernel& k, const Task& task, Millis time) {
    // While guests is above zero, another task runs a call on this one's behalf, so it is held
    // back even past its deadline.
    if (!task.wait || task.guests > 0)
        return false;
    if (k.ending || task.wait->deadline <= time)
        return true;
    // The condition runs as the task that was current when the wait began, so that taskState finds
    // the same objects.
    Task* const current = std::exchange(k.current, task.wait->onBehalfOf);
    const bool met = (*task.wait->condition)();
    k.current = current;
    return met;
}

bool fireDueAlarms(Kernel& k, Millis time) {
    bool fired = false;
    const uint64_t newest = k.alarmSerial; // One that an action adds waits for the next round.
    while (!k.alarms.empty()) {
        const auto [due, serial] = k.alarms.begin()->first;
        if (due > time || serial > newest)
            break;
        // Taken out of the map before it runs, so that the action can change the alarms.
        k.alarms.extract(k.alarms.begin()).mapped()();
        fired = true;
    }
    return fired;
}

// Turns a failure into a message and status 70, so that the task's clean-up and end actions still
// follow.
int runGuarded(const Task& task, const std::function<int()>& body) {
    try {
        return body();
    } catch (const Abandoned&) {
        printError(fmt::format("{}: did not end with the desktop\n", task.name));
    } catch (const std::exception& error) {
        printError(fmt::format("{}: {}\n", task.name, error.what()));
    }
    return crashedStatus;
}

void runSchedulerUntil(Kernel& k, const std::function<bool()>& condition, Millis deadline) {
    for (int round = 1;; ++round) {
        // A round comes before the first check, so the tasks get a turn even when the deadline has
        // already passed.
        const bool busy = k.runRound();
        if (condition() || k.ending)
            return;
        const Millis time = k.clock->now();
        if (time >= deadline) {
            k.clock->sleepUntil(time, k.poller);
            return;
        }
        // An idle round sleeps until the nearest deadline or alarm. Busy rounds would never reach
        // the poller, so rounds 16, 32 and so on visit it with the present time as their deadline.
        if (!busy)
            k.clock->sleepUntil(std::min(deadline, k.nextDeadline()), k.poller);
        else if (round % roundsBetweenPolls == 0)
            k.clock->sleepUntil(time, k.poller);
    }
}

// A task without a fiber runs the scheduler itself, and a fiber suspends. Once the desktop is
// ending, a fiber's wait returns at once, and its 10000th refused wait throws Abandoned to break a
// loop that never stops waiting.
void giveWay(const std::function<bool()>& condition, Millis timeout) {
    Kernel& k = kernel();
    Task& task = *k.running;
    const Millis deadline = timeout == forever ? forever : k.clock->now() + timeout;
    if (!task.fiber) {
        runSchedulerUntil(k, condition, deadline);
    } else if (!k.ending) {
        // Storing a pointer is enough, as the caller's stack stays in place while the fiber is
        // suspended.
        task.wait = {&condition, deadline, k.current};
        task.fiber->suspend();
    } else if (++task.refusedWaits == refusedWaitLimit) {
        throw Abandoned{};
    }
}

}

void* StateSet::get(std::type_index type, detail::StateFactory create) {
    for (const auto& [known, object] : objects_)
        if (known == type)
            return object.get();
    // Created before it is added: states that create asks for come earlier in the list, and clear
    // destroys them later.
    std::shared_ptr<void> object = create();
    return objects_.emplace_back(type, std::move(object)).second.get();
}

void StateSet::clear(size_t keep) {
    while (objects_.size() > keep) {
        // Moved out first, so that the object is destroyed only after it has left the list, at the
        // end of each pass.
        const std::shared_ptr<void> last = std::move(objects_.back().second);
        objects_.pop_back();
    }
}

AlarmKey Kernel::addAlarm(Millis when, std::function<void()> action) {
    // The serial keeps alarms of the same time apart and in the order in which they were added.
    const AlarmKey key{when, ++alarmSerial};
    alarms.emplace(key, std::move(action));
    notify();
    return key;
}

// An ended task stays in the list until the round is over but no longer counts. The root is
// compared separately.
Task* Kernel::findTask(TaskId id) {
    for (const auto& task : tasks)
        if (task->id == id && !task->ended)
            return task.get();
    return id == root.id ? &root : nullptr;
}

HINSTANCE Kernel::newInstance() {
    do {
        // Runs from 33 to 0x7FFF and then starts again at 33, since results up to 32 mean errors.
        // Numbers that a live task or loaded module holds are passed over.
        const bool wraps = lastInstance < firstInstance || lastInstance == lastUsableInstance;
        lastInstance = wraps ? firstInstance : lastInstance + 1;
    } while (findTask(lastInstance) || isModuleInstance(lastInstance));
    return lastInstance;
}

bool Kernel::runRound() {
    const Millis time = clock->now();
    bool busy = fireDueAlarms(*this, time);
    for (size_t i = 0; i < tasks.size(); ++i) { // By index: a task may start others.
        if (canGoOn(*this, *tasks[i], time)) {
            resume(*this, *tasks[i]);
            busy = true;
        }
    }
    // Done after the loop, so that indices hold and ended fibers are destroyed from outside.
    std::erase_if(tasks, [](const auto& task) { return task->ended; });
    return busy;
}

Millis Kernel::nextDeadline() const {
    Millis next = alarms.empty() ? forever : alarms.begin()->first.first;
    // A task with guests cannot go on, so counting its passed deadline would keep the scheduler
    // from sleeping.
    for (const auto& task : tasks)
        if (task->wait && task->guests == 0)
            next = std::min(next, task->wait->deadline);
    return next;
}

// Does nothing while a fiber runs; startTask therefore calls it after the new task's first turn.
void Kernel::notify() {
    if (wakeUp && running == &root)
        wakeUp();
}

void Kernel::release(Task& task) {
    // State goes first, so its destructors run before the windows and messages are dropped.
    task.state.clear();
    dropWindowsAndMessages(task);
}

// Runs the call on the running task's stack with receiver as the current task. A receiver other
// than the running task gains a guest, which stops canGoOn from resuming it. Visit's destructor
// undoes both, also when the call throws.
LRESULT callAs(Task& receiver, const std::function<LRESULT()>& call) {
    struct Visit {
        Kernel& k;
        Task& receiver;
        Task* const sender = std::exchange(k.current, &receiver);
        const int guest = k.running != &receiver;
        ~Visit() {
            receiver.guests -= guest;
            k.current = sender;
        }
    } visit{kernel(), receiver};
    receiver.guests += visit.guest;
    return call();
}

TaskId startTask(std::string name, std::function<int()> body) {
    Kernel& k = kernel();
    const TaskId id = k.newInstance();
    Task& task = *k.tasks.emplace_back(std::make_unique<Task>());
    task.id = id;
    task.name = std::move(name);
    task.directory = k.current->directory;
    task.console = k.current->console;
    task.fiber = std::make_unique<Fiber>([&k, &task, body = std::move(body)]() mutable {
        // The body is moved out, so its captures are destroyed when runGuarded is done, before
        // release clears the task's state.
        const int status = runGuarded(task, std::exchange(body, nullptr));
        k.release(task);
        // Set before the end actions, so that they no longer find this task by name or number.
        task.ended = true;
        for (const auto& action : std::exchange(task.endActions, {}))
            action(status);
    });
    resume(k, task);
    k.notify();
    // The new task may be waiting inside one of its starter's procedures, whose objects must outlast that.
    if (k.running->fiber && k.running->guests > 0)
        sleepFor(0ms);
    return id;
}

bool isTask(TaskId task) {
    return kernel().findTask(task) != nullptr;
}

TaskId findTask(std::string_view name) {
    for (const auto& task : kernel().tasks)
        if (!task->ended && equalsNoCase(task->name, name))
            return task->id;
    return 0;
}

bool onTaskEnd(TaskId id, std::function<void(int)> action) {
    Task* const task = kernel().findTask(id);
    if (task)
        task->endActions.push_back(std::move(action));
    return task != nullptr;
}

TaskId currentTask() {
    return kernel().current->id;
}

TaskId runningTask() {
    return kernel().running->id;
}

const std::string& currentTaskName() {
    return kernel().current->name;
}

// The second check decides, since a time-out or the desktop's end also ends the wait.
bool waitUntil(const std::function<bool()>& condition, Millis timeout) {
    if (condition())
        return true;
    giveWay(condition, timeout);
    return condition();
}

void sleepFor(Millis duration) {
    giveWay([] { return false; }, duration);
}

void yield() {
    Task& task = *kernel().current;
    const size_t queued = task.queue.size();
    // Counts 1 and 2 give way for 0 ms; from 3, where the count is capped, each yield waits up to
    // 10 ms unless a message arrives, so a polling loop does not keep the processor busy.
    task.idleYields = std::min(task.idleYields + 1, freeYields + 1);
    giveWay([&] { return task.queue.size() > queued; }, task.idleYields > freeYields ? idleYieldSleep : 0ms);
}

bool desktopEnding() {
    return kernel().ending;
}

// Goes by the current task, so code inside callAs gets the receiver's state.
void* detail::taskState(std::type_index type, StateFactory create) {
    return kernel().current->state.get(type, create);
}

void* detail::desktopState(std::type_index type, StateFactory create) {
    return kernel().state.get(type, create);
}

}
