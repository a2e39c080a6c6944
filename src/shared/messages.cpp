// The suite-wide shutdown.
#include "shared/messages.h"

#include "platform/desktop.h"

namespace norvessa::inline shared {

TaskId askToEndSuite() {
    constexpr Millis timeToLook = 100ms;
    // A program that waits for its messages takes the question at once. One that is busy, such as NETBOOTD
    // in the middle of a transfer that a client keeps going, is not waited for beyond this: the shutdown
    // message then ends what it does.
    constexpr Millis timeToTake = 5s;
    const Millis deadline = now() + timeToTake;
    const auto asking = [deadline] {
        return isKeepingQuestionOpen() ||
               (now() < deadline && std::ranges::any_of(enumWindows(), [](HWND window) {
                    return isMessageQueued(window, WM_QNDX_QUERY_SHUTDOWN);
                }));
    };
    std::ignore = takeSystemEndRefusal();
    beginSystemEndRound();
    postMessage(HWND_BROADCAST, WM_QNDX_QUERY_SHUTDOWN);
    do
        sleepFor(timeToLook);
    while (asking() && !desktopEnding());
    return takeSystemEndRefusal();
}

TaskId shutDownSuite() {
    constexpr Millis timeToClose = 100ms;
    constexpr Millis timeToAnswer = 30s;
    std::ignore = takeSystemEndRefusal();
    postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN);
    const Millis deadline = now() + timeToAnswer;
    do
        sleepFor(timeToClose);
    while (((isAnyQuestionOpen() && now() < deadline) || isKeepingQuestionOpen()) && !desktopEnding());
    if (const TaskId keeper = takeSystemEndRefusal(); keeper != 0 && !desktopEnding())
        return keeper;
    announceSystemEnd();
    sleepFor(timeToClose);
    return 0;
}

}
