// Windows as message endpoints, the message queue, and timers.
#pragma once

#include "platform/tasks.h"

#include <optional>
#include <vector>

namespace norvessa::inline platform {

using WindowProc = std::function<LRESULT(const MSG&)>;

struct WindowOptions {
    std::string className;
    std::string title;
    WindowProc procedure; ///< None: defWindowProc.
    HWND owner = 0;       ///< The window is destroyed with its owner.
    bool child = false;   ///< A child is not found, enumerated or reached by broadcasts.
};

/// What shows a window on the screen. The ui layer implements it; many windows have none.
class WindowView {
public:
    virtual ~WindowView() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void show(Show how) = 0;
    virtual void setEnabled(bool enabled) = 0;
};

/// Creates a hidden window of the current task and sends it WM_CREATE; 0 when that refuses.
HWND createWindow(WindowOptions options);
/// Destroys the windows that it owns, sends it WM_DESTROY, then drops its view, timers and messages.
bool destroyWindow(HWND window);
bool isWindow(HWND window);
/// WM_CLOSE destroys the window; the two queries are answered with 1, everything else with 0.
LRESULT defWindowProc(const MSG& msg);

/// Top-level windows, oldest first.
std::vector<HWND> enumWindows();
/// The oldest top-level window with that class or title, without regard to case; 0 when there is none.
HWND findWindowByClass(std::string_view className);
HWND findWindowByTitle(std::string_view title);

std::string windowClass(HWND window);
std::string windowTitle(HWND window);
void setWindowTitle(HWND window, std::string title);
HWND windowOwner(HWND window);
/// The window's task, which is also its instance; 0 when the window is gone.
TaskId windowTask(HWND window);
void showWindow(HWND window, Show how = Show::Normal);
Show windowShown(HWND window);
void enableWindow(HWND window, bool enabled);
bool isWindowEnabled(HWND window);

void setWindowView(HWND window, std::unique_ptr<WindowView> view);
WindowView* windowView(HWND window);

/// Named values kept with a window. A missing one reads as 0.
void setProp(HWND window, std::string_view name, LPARAM value);
LPARAM getProp(HWND window, std::string_view name);
LPARAM removeProp(HWND window, std::string_view name);

/// The number (0xC000 and up) that every task gets for this name.
MessageId registerWindowMessage(std::string_view name);

/// Queues a message for the window's task, or for each top-level window with HWND_BROADCAST.
bool postMessage(HWND window, MessageId message, WPARAM wParam = 0, LPARAM lParam = 0);
/// As postMessage. Once this returns true, msg.discard is called should the window go before the message
/// is taken.
bool postMessage(const MSG& msg);
/// Posts `block` as lParam and gives it away: it is freed if the message is refused or never taken.
bool postBlock(HWND window, MessageId message, WPARAM wParam, HGLOBAL block);
/// Calls the window's procedure at once, with its task as the current one. 0 when the window is gone.
LRESULT sendMessage(HWND window, MessageId message, WPARAM wParam = 0, LPARAM lParam = 0);

/// Makes the current task's message loop end once its queue is empty.
void postQuitMessage(int exitStatus = 0);
/// Waits for the next message; false when the task is to end.
bool getMessage(MSG& msg);
/// Takes the first queued message for that window and number (0: any), without waiting.
std::optional<MSG> peekMessage(HWND window = 0, MessageId message = 0);
bool isMessageQueued(HWND window, MessageId message);
LRESULT dispatchMessage(const MSG& msg);
/// Dispatches messages until the task is to end; returns the status given to postQuitMessage.
int runMessageLoop();

/// Dispatches the task's messages until `condition` (as for waitUntil) holds. False when the time-out
/// passes, the task is to end, or `stopAt` accepts a message, which then stays first in the queue.
bool pumpUntil(const std::function<bool()>& condition, Millis timeout = forever,
               const std::function<bool(const MSG&)>& stopAt = nullptr);

/// Every period the window gets WM_TIMER with the id, or `procedure` is called in its place when the task
/// dispatches that message. Ticks that the task has not taken yet merge. The same id again restarts it.
/// With window 0 the timer belongs to the current task and gets a new id. Returns the id, 0 on failure.
uint16_t setTimer(HWND window, uint16_t id, Millis period, std::function<void()> procedure = nullptr);
bool killTimer(HWND window, uint16_t id);

}
