// The table of windows.
#include "platform/kernel.h"
#include "platform/text.h"

namespace norvessa::inline platform {
namespace {

/// Handles stay positive as signed 16-bit numbers, since some command lines print them so.
constexpr HWND lastUsableWindow = 0x7FFF;

// Gives a borrowed pointer, null for a handle that is not in the table, 0 among them. It must not
// be kept across a call that can destroy the window, so callers here look the handle up again.
Window* find(HWND handle) {
    const auto found = kernel().windows.find(handle);
    return found == kernel().windows.end() ? nullptr : found->second.get();
}

// The result is a list of handles taken at one moment, so a caller may destroy windows while
// walking it.
std::vector<HWND> windowsWhere(const std::function<bool(const Window&)>& accept) {
    std::vector<HWND> handles;
    for (const auto& [handle, window] : kernel().windows)
        if (accept(*window))
            handles.push_back(handle);
    // Handles wrap around and can be given out again, so their order says nothing about age. The
    // serial does, which makes the front of the list the oldest window.
    std::ranges::sort(handles, {}, [](HWND handle) { return find(handle)->serial; });
    return handles;
}

HWND findTopLevel(std::string WindowOptions::*field, std::string_view text) {
    const auto handles = windowsWhere([&](const Window& window) {
        return !window.options.child && equalsNoCase(window.options.*field, text);
    });
    return handles.empty() ? 0 : handles.front();
}

}

HWND createWindow(WindowOptions options) {
    Kernel& k = kernel();
    // The loop below ends only if a handle is free, so a full table has to be refused first.
    if (k.windows.size() == lastUsableWindow)
        return 0;
    do // Handles are not reused at once, so a stale one names nothing.
        k.lastWindow = k.lastWindow % lastUsableWindow + 1;
    while (find(k.lastWindow));
    const HWND handle = k.lastWindow;
    if (!options.procedure)
        options.procedure = defWindowProc;
    // The window enters the table before WM_CREATE, so its procedure can already use the handle.
    k.windows[handle].reset(new Window{std::move(options), k.current, ++k.windowSerial});
    if (sendMessage(handle, WM_CREATE) == -1)
        destroyWindow(handle);
    // The procedure may also have destroyed the window itself during WM_CREATE, so the table is
    // asked again.
    return isWindow(handle) ? handle : 0;
}

bool destroyWindow(HWND handle) {
    if (!find(handle) || find(handle)->destroying)
        return false;
    // This share keeps the object alive after the table entry is erased, for the task and the view
    // used below.
    const std::shared_ptr<Window> window = kernel().windows.at(handle);
    // A procedure that destroys its window again while handling WM_DESTROY gets false instead of
    // recursing.
    window->destroying = true;
    const auto destroyOwned = [handle](bool children) {
        for (const HWND owned : windowsWhere([=](const Window& other) {
                 return other.options.owner == handle && other.options.child == children;
             }))
            destroyWindow(owned);
    };
    // Owned top-level windows go before WM_DESTROY, children after it, so the procedure can still
    // read its children while it handles that message.
    destroyOwned(false);
    sendMessage(handle, WM_DESTROY);
    destroyOwned(true);
    if (kernel().windows.erase(handle) > 0)
        dropMessagesFor(*window->task, handle);
    // By now the handle is out of the table, so whatever the view calls with it on its way out
    // finds no window.
    window->view.reset();
    return true;
}

void dropWindowsAndMessages(Task& task) {
    const auto own = windowsWhere([&](const Window& window) { return window.task == &task; });
    // The procedures are replaced in a pass of their own, because destroying one window also sends
    // messages to those it owns. None of the task's own procedures runs after this.
    for (const HWND handle : own)
        find(handle)->options.procedure = defWindowProc;
    // A window that already went with its owner is simply refused here.
    for (const HWND handle : own)
        destroyWindow(handle);
    dropMessagesFor(task, 0);
}

bool isWindow(HWND window) {
    return find(window) != nullptr;
}

LRESULT defWindowProc(const MSG& msg) {
    if (msg.message == WM_CLOSE)
        destroyWindow(msg.hwnd);
    return msg.message == WM_QUERYENDSESSION || msg.message == WM_QUERYOPEN;
}

std::vector<HWND> enumWindows() {
    return windowsWhere([](const Window& window) { return !window.options.child; });
}

HWND findWindowByClass(std::string_view className) {
    return findTopLevel(&WindowOptions::className, className);
}

HWND findWindowByTitle(std::string_view title) {
    return findTopLevel(&WindowOptions::title, title);
}

std::string windowClass(HWND window) {
    return find(window) ? find(window)->options.className : "";
}

std::string windowTitle(HWND window) {
    return find(window) ? find(window)->options.title : "";
}

void setWindowTitle(HWND handle, std::string title) {
    if (Window* const window = find(handle)) {
        window->options.title = std::move(title);
        if (window->view)
            window->view->setTitle(window->options.title);
    }
}

HWND windowOwner(HWND window) {
    return find(window) ? find(window)->options.owner : 0;
}

TaskId windowTask(HWND window) {
    return find(window) ? find(window)->task->id : 0;
}

void showWindow(HWND handle, Show how) {
    if (Window* const window = find(handle)) {
        window->shown = how;
        if (window->view)
            window->view->show(how);
    }
}

Show windowShown(HWND window) {
    return find(window) ? find(window)->shown : Show::Hidden;
}

void enableWindow(HWND handle, bool enabled) {
    if (Window* const window = find(handle)) {
        window->enabled = enabled;
        if (window->view)
            window->view->setEnabled(enabled);
    }
}

bool isWindowEnabled(HWND window) {
    return find(window) && find(window)->enabled;
}

void setWindowView(HWND handle, std::unique_ptr<WindowView> view) {
    if (Window* const window = find(handle)) {
        window->view = std::move(view);
        // The view must not be null. Only the title is passed on, so a window's shown and enabled
        // states reach a view when they are set after it is attached.
        window->view->setTitle(window->options.title);
    }
}

WindowView* windowView(HWND window) {
    return find(window) ? find(window)->view.get() : nullptr;
}

void setProp(HWND handle, std::string_view name, LPARAM value) {
    if (Window* const window = find(handle))
        window->properties[toLower(name)] = value;
}

LPARAM getProp(HWND handle, std::string_view name) {
    const Window* const window = find(handle);
    const std::string key = toLower(name);
    // A stored 0 reads the same as a missing name.
    return window && window->properties.contains(key) ? window->properties.at(key) : 0;
}

LPARAM removeProp(HWND handle, std::string_view name) {
    const LPARAM value = getProp(handle, name);
    if (Window* const window = find(handle))
        window->properties.erase(toLower(name));
    return value;
}

}
