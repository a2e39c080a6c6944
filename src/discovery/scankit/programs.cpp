// Starting the client and the servers, their temporary files, and the client's status lines.
#include "platform/programs.h"

#include "discovery/scankit/outputs.h"
#include "discovery/scankit/section.h"
#include "platform/files.h"
#include "shared/discovery_results.h"

#include <cstdarg>
#include <fmt/format.h>

namespace norvessa::scankit {
namespace {

constexpr Millis clientWait = 20s;
constexpr uint16_t lastTempFile = 100;
constexpr size_t longestStatusLine = 255;

struct TempFiles {
    uint16_t next = 1;
};

std::string tempFileName(uint16_t number) {
    return fmt::format("disc{}.tmp", number);
}

bool clientWindowExists() {
    return findWindowByTitle(loadString(TitleClient)) != 0;
}

Show showOf(uint16_t command) {
    switch (command) {
    case SW_HIDE: return Show::Hidden;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: return Show::Minimized;
    case SW_SHOWMAXIMIZED: return Show::Maximized;
    default: return Show::Normal;
    }
}

bool addToList(HWND list, const char* line) {
    LRESULT index = sendMessage(list, LB_ADDSTRING, 0, toLParam(line));
    if (index == LB_ERRSPACE) {
        sendMessage(list, LB_DELETESTRING, 0);
        index = sendMessage(list, LB_ADDSTRING, 0, toLParam(line));
    }
    if (index >= 0)
        sendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index));
    return index >= 0;
}

}

int16_t UIISDISCCLIENTRUNNING() {
    return clientWindowExists() ||
           (started(winExec("SCANDESK.EXE")) && waitUntil(clientWindowExists, clientWait));
}

int16_t UIGETSCANDESKWINDOWNAME(char* title, uint16_t size) {
    return copyOut(loadString(TitleClient), title, size);
}

int16_t UISPAWNAPPLICATION(const char* line, uint16_t show, HINSTANCE* instance, TaskId* task, HWND* window) {
    if (!clearOutputs(instance, task, window) || !line)
        return 0;
    *instance = winExec(line, showOf(show));
    return started(*instance) && UIGETTASKANDWINDOWFORINSTANCE(*instance, task, window) && *task && *window;
}

int16_t ENUMWNDPROC(HWND window, WindowSearch* search) {
    if (search && windowTask(window) == search->instance)
        search->window = window;
    return 1;
}

int16_t UIGETTASKANDWINDOWFORINSTANCE(HINSTANCE instance, TaskId* task, HWND* window) {
    if (!clearOutputs(task, window))
        return 0;
    // From the newest to the oldest: the last match wins, and that is to be the program's main window.
    WindowSearch search{instance};
    const std::vector<HWND> windows = enumWindows();
    std::for_each(windows.rbegin(), windows.rend(), [&](HWND each) { ENUMWNDPROC(each, &search); });
    *window = search.window;
    *task = windowTask(search.window);
    return 1;
}

int16_t UIISAPPRUNNING(HINSTANCE instance, TaskId task, HWND window) {
    return isTask(task) && windowTask(window) == instance && windowTask(window) == task;
}

int16_t BGETTEMPFILE(char* name, uint16_t nameSize, char* path, uint16_t pathSize) {
    if (!name || !path)
        return 0;
    for (uint16_t& number = desktopState<TempFiles>().next; number <= lastTempFile; ++number) {
        const std::string candidate = tempFileName(number);
        if (const std::string full = suiteFile(candidate); !fileExists(full))
            return !full.empty() && candidate.size() < nameSize && copyOut(full, path, pathSize) &&
                   copyOut(candidate, name, nameSize);
    }
    return 0;
}

int16_t BDELETEALLTEMPFILES() {
    for (uint16_t number = 1; number <= lastTempFile; ++number)
        removeFile(suiteFile(tempFileName(number)));
    return 1;
}

int16_t _UISHOWDISCSTATUSINSCANDESKWND(HWND status, HWND list, int toStatus, unsigned id, ...) {
    // The format is always one of our own table, never outside text.
    const std::string_view format = id == TextAsGiven ? "%s" : loadString(static_cast<uint16_t>(id));
    if (format.empty() || !isWindow(toStatus ? status : list))
        return 0;
    char line[longestStatusLine + 1] = {};
    va_list values;
    va_start(values, id);
    std::vsnprintf(line, sizeof line, format.data(), values);
    va_end(values);
    if (!toStatus)
        return addToList(list, line);
    setWindowTitle(status, line);
    return 1;
}

}
