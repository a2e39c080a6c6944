// All that the library keeps, and the way in for its exports.
#pragma once

#include "platform/tasks.h"
#include "probeapi/channels.h"
#include "probeapi/diagnostics.h"
#include "probeapi/traps.h"

namespace norvessa::probeapi {

/// Lives as long as the desktop. Closing frees none of it, so a callback may close the library.
class Library {
public:
    bool open();
    void close();
    bool isOpen() const { return opened_ || fail("snmp open session was not called"); }
    /// Looks once a second whether requests are pending, until none is or patience runs out.
    bool watchPending(PENDINGPROC watcher);

    Parameters parameters;
    Settings settings;
    Timers timers;
    Sessions sessions;
    Requests requests{settings, sessions, timers};
    Traps traps{settings, sessions};
    Channels channels{settings, requests};

private:
    void lookAgainSoon(PENDINGPROC watcher, uint16_t looksLeft);

    bool opened_ = false;
    TimerId watchTimer_ = Timers::none;
};

/// Runs an export's body. An error gives the caller 0 or null. Not noexcept: at its end, the desktop unwinds
/// a task that still pumps.
template <class Body>
auto guarded(Body body) -> decltype(body()) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        fail(Fault::NoMemory);
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

template <class Body>
auto withLibrary(Body body) {
    return guarded([&] { return body(desktopState<Library>()); });
}

template <class Body>
int withOpenLibrary(Body body) {
    return withLibrary([&](Library& library) { return library.isOpen() && body(library); });
}

}
