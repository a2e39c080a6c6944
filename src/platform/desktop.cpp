// The desktop: set-up, orderly end, and the entry for an outer event loop.
#include "platform/desktop.h"

#include "platform/kernel.h"
#include "platform/memory.h"

namespace norvessa::inline platform {
namespace {

constexpr TaskId rootTaskId = 0x7FFF;
constexpr Millis sliceLength = 8ms;
/// After a datagram, the next one of an exchange is usually microseconds away; sleeping for it here
/// saves a turn of the outer loop for each packet. It is longer than a tick of the host's clock (4 ms):
/// a shorter wait has the hardware timer set anew for each packet.
constexpr Millis lingerAfterEvent = 5ms;

Kernel* active = nullptr;
/// The desktop of a plain program that calls a library.
Kernel* standalone = nullptr;

}

std::filesystem::path defaultHome() {
    if (const char* home = std::getenv("NORVESSA_HOME"); home && *home)
        return std::filesystem::absolute(home);
    const char* user = std::getenv("HOME");
    return std::filesystem::path(user ? user : "/") / ".local/share/norvessa";
}

Kernel& kernel() {
    if (!active) {
        // Never destroyed: a plain program may still call a library from its own exit handlers.
        [[maybe_unused]] static Desktop* volatile const desktop = new Desktop({});
        standalone = active;
    }
    return *active;
}

bool isStandaloneDesktop() {
    return &kernel() == standalone;
}

Desktop::Desktop(Options options)
    : kernel_(std::make_unique<Kernel>()), previous_(std::exchange(active, kernel_.get())) {
    std::error_code ignored;
    kernel_->home = std::move(options.home);
    kernel_->clock = options.clock ? std::move(options.clock) : makeRealClock();
    kernel_->network = options.network ? std::move(options.network) : makeRealNetwork();
    kernel_->boxes = options.boxes ? std::move(options.boxes) : makeConsoleBoxes();
    kernel_->root.id = rootTaskId;
    kernel_->root.name = "norvessa";
    kernel_->root.directory = std::filesystem::current_path(ignored);
    liveBlocks(); // The heap comes first among the shared state, so that it is the last to go.
}

Desktop::~Desktop() {
    end();
    kernel_->state.clear();
    active = previous_;
}

void Desktop::endTasks() {
    kernel_->wakeUp = nullptr;
    kernel_->ending = true;
    while (!kernel_->tasks.empty())
        kernel_->runRound();
}

void Desktop::end() {
    endTasks();
    kernel_->release(kernel_->root);
    kernel_->alarms.clear();
    kernel_->state.clear(1);
}

int Desktop::eventDescriptor() const {
    return kernel_->poller.descriptor();
}

void Desktop::setWakeUp(std::function<void()> wakeUp) {
    kernel_->wakeUp = std::move(wakeUp);
}

Millis Desktop::runSlice() {
    Kernel& k = *kernel_;
    const auto wakeUp = std::exchange(k.wakeUp, nullptr);
    const Millis end = now() + sliceLength;
    bool busy = true;
    for (bool event = k.poller.poll(0ms); busy && now() < end;) {
        busy = k.runRound();
        if (!busy && event)
            busy = event = k.poller.poll(std::min(lingerAfterEvent, k.nextDeadline() - now()));
    }
    k.wakeUp = wakeUp;
    const Millis next = k.nextDeadline();
    return busy ? 0ms : next == forever ? forever : std::max(next - now(), 0ms);
}

void announceSystemEnd() {
    sendMessage(HWND_BROADCAST, WM_QUERYENDSESSION);
    sendMessage(HWND_BROADCAST, WM_ENDSESSION, 1);
}

void requestSystemEnd() {
    kernel().endRequested = true;
    kernel().notify();
}

bool isSystemEndRequested() {
    return kernel().endRequested;
}

void takeSystemEndRequest() {
    kernel().endRequested = false;
}

void setSuiteWindow(HWND window) {
    kernel().suiteWindow = window;
}

HWND suiteWindow() {
    return kernel().suiteWindow;
}

EndRound beginSystemEndRound() {
    return ++kernel().endRound;
}

EndRound systemEndRound() {
    return kernel().endRound;
}

bool isSystemEndRoundStanding(EndRound round) {
    return round != 0 && round == kernel().endRound && round != kernel().refusedEndRound;
}

void refuseSystemEnd() {
    kernel().endRefusedBy = kernel().current->id;
    kernel().refusedEndRound = kernel().endRound;
}

TaskId systemEndRefusedBy() {
    return kernel().endRefusedBy;
}

TaskId takeSystemEndRefusal() {
    return std::exchange(kernel().endRefusedBy, 0);
}

KeepingQuestion::KeepingQuestion() {
    ++kernel().keepingQuestions;
}

KeepingQuestion::~KeepingQuestion() {
    --kernel().keepingQuestions;
}

bool isKeepingQuestionOpen() {
    return kernel().keepingQuestions > 0;
}

}
