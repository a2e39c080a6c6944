// The watchdog.
#include "companions/watchdog/watchdog.h"

#include "platform/text.h"
#include "platform/windows.h"

namespace norvessa::companions {
namespace {

int watchdogMain(const Launch& launch) {
    const HWND watched = launch.arguments.size() > 1 ? parseNumber<HWND>(launch.arguments[1]).value_or(0) : 0;
    if (!isWindow(watched))
        return 1;
    waitUntil([=] { return !isWindow(watched); });
    return 0;
}

}

Program watchdogProgram() {
    return {"watchdog", watchdogMain};
}

}
