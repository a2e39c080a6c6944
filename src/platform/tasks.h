// Cooperative tasks: starting them, waiting, and the state that belongs to one.
//
// Code outside any task (main, a test's body, a plain program that links one of the libraries) counts as the
// root task. It can do all that a task can; while it waits, it runs the scheduler.
#pragma once

#include "platform/types.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace norvessa::inline platform {

/// A task's handle is also its program's instance handle.
using TaskId = HINSTANCE;

/// Where a command's output goes. Tasks inherit the console of the task that started them.
class Console {
public:
    virtual ~Console() = default;
    virtual void out(std::string_view text) = 0;
    virtual void error(std::string_view text) = 0;
};

/// Starts a task and runs it until it first waits. When the body returns (its result is the exit status),
/// the task's state, windows, timers and queued messages go with it.
TaskId startTask(std::string name, std::function<int()> body);
bool isTask(TaskId task);
/// The live task of that name, or 0.
TaskId findTask(std::string_view name);
/// `action` gets the exit status and must not wait. False when the task is already gone.
bool onTaskEnd(TaskId task, std::function<void(int)> action);

/// The task on whose behalf code runs: inside a sent message, the receiver.
TaskId currentTask();
/// The task whose stack code runs on: inside a sent message, the first sender.
TaskId runningTask();
const std::string& currentTaskName();

/// Sleeps until `condition` holds (true), or the time-out passes or the desktop ends (false). Handles no
/// messages. The condition is tested whenever anything has happened; it must be cheap and must not wait.
bool waitUntil(const std::function<bool()>& condition, Millis timeout = forever);
void sleepFor(Millis duration);
/// Lets the other tasks run. A task that keeps yielding without taking a message is put to sleep for a
/// moment each time, so a loop around this never spins.
void yield();
/// True once the desktop is going down: from then on every wait fails at once.
bool desktopEnding();

void setConsole(TaskId task, std::shared_ptr<Console> console);
/// Gives `task` the current task's console.
void inheritConsole(TaskId task);
/// Writes to the standard output or error of the command that started this task.
void printOut(std::string_view text);
void printError(std::string_view text);
/// Debugger output: goes to standard error when NORVESSA_DEBUG is set.
void outputDebugString(std::string_view text);

namespace detail {
using StateFactory = std::shared_ptr<void> (*)();
void* taskState(std::type_index type, StateFactory create);
void* desktopState(std::type_index type, StateFactory create);
template <class T>
std::shared_ptr<void> createState() {
    return std::make_shared<T>();
}
}

/// The current task's one T, created at first use and destroyed when the task ends.
template <class T>
T& taskState() {
    return *static_cast<T*>(detail::taskState(typeid(T), detail::createState<T>));
}

/// The desktop's one T: a library's data, shared by all tasks. Destroyed after the last task has ended.
template <class T>
T& desktopState() {
    return *static_cast<T*>(detail::desktopState(typeid(T), detail::createState<T>));
}

}
