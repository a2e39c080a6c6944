// The desktop: one process-wide set of tasks, windows and memory, on chosen back ends.
#pragma once

#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/sockets.h"
#include "platform/tasks.h"

#include <filesystem>

namespace norvessa::inline platform {

struct Kernel;

/// $NORVESSA_HOME, by default ~/.local/share/norvessa.
std::filesystem::path defaultHome();

/// While one exists, the platform's free functions work on it.
class Desktop {
public:
    /// A back end that is left out is the real one; boxes then go to standard error.
    struct Options {
        std::filesystem::path home = defaultHome();
        std::unique_ptr<Clock> clock;
        std::unique_ptr<Network> network;
        std::unique_ptr<MessageBoxes> boxes;
    };

    explicit Desktop(Options options);
    ~Desktop();

    /// Ends every task: waits fail from now on and message loops return. Call from the root task.
    void endTasks();
    /// endTasks, then destroys the libraries' shared state. Only leaked blocks remain afterwards.
    void end();

    // For an outer event loop: call runSlice whenever eventDescriptor is readable, the delay it last
    // returned has passed, or the wake-up function was called.
    int eventDescriptor() const;
    void setWakeUp(std::function<void()> wakeUp);
    /// Runs tasks for a few milliseconds at most; returns how long there is nothing more to do.
    Millis runSlice();

private:
    std::unique_ptr<Kernel> kernel_;
    Kernel* previous_;
};

/// True in a plain program that calls one of the libraries: its desktop was made at the first call, and no
/// event loop runs it, so nobody could use a window of it.
bool isStandaloneDesktop();

/// Tells every top-level window that the system is ending: WM_QUERYENDSESSION, then WM_ENDSESSION.
void announceSystemEnd();

/// Asks the desktop to end the suite, as Ctrl-C does. The programs are asked first and may keep it running.
void requestSystemEnd();
/// Whether requestSystemEnd was called since the last takeSystemEndRequest.
bool isSystemEndRequested();
void takeSystemEndRequest();
/// The window that stands for the whole suite, as the host platform's does in the sample: closing it asks
/// the suite to end, as Ctrl-C does, and it stays open when a program keeps the suite running. 0: none.
void setSuiteWindow(HWND window);
HWND suiteWindow();

/// Each time the programs are asked whether the suite may end is an end of its own, numbered from 1. An
/// answer that lets a program's work go holds for that end only.
using EndRound = uint32_t;
/// Starts the next end: answers given for an earlier one no longer hold.
EndRound beginSystemEndRound();
/// The end that the programs were last asked about; 0 before the first.
EndRound systemEndRound();
/// Whether answers given for `round` still hold: it is the latest end, and no program has refused it.
bool isSystemEndRoundStanding(EndRound round);

/// For a program whose operator, asked before the suite ends, chose to keep working: the suite runs on, and
/// the answers that other programs were given for this end no longer hold.
void refuseSystemEnd();
/// The task that refused since the last takeSystemEndRefusal, or 0.
TaskId systemEndRefusedBy();
/// The same, and the refusal is forgotten.
TaskId takeSystemEndRefusal();

/// Held while the operator answers a question whose answer may keep the suite running, such as whether to
/// save a changed map: an end of the suite waits for that answer however long it takes, where any other
/// open question holds the end for a while only.
struct KeepingQuestion {
    KeepingQuestion();
    KeepingQuestion(const KeepingQuestion&) = delete;
    ~KeepingQuestion();
};
bool isKeepingQuestionOpen();

}
