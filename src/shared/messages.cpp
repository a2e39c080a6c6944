// The suite-wide shutdown.
#include "shared/messages.h"

#include "platform/desktop.h"

namespace norvessa::inline shared {

void shutDownSuite() {
    constexpr Millis timeToClose = 100ms;
    constexpr Millis timeToAnswer = 30s;
    postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN);
    const Millis deadline = now() + timeToAnswer;
    do
        sleepFor(timeToClose);
    while (isAnyQuestionOpen() && now() < deadline && !desktopEnding());
    announceSystemEnd();
    sleepFor(timeToClose);
}

}
