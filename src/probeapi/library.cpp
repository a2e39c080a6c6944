// The library's life cycle, the pending watcher, and the sizes of its records.
#include "probeapi/library.h"

namespace norvessa::probeapi {

static_assert(sizeof(tagNVENTRY) == 24 && sizeof(tagNAMEVALUE) == 1730);
static_assert(sizeof(tagREQKEY) == 8 && sizeof(tagPROBETARGET) == 52);
static_assert(sizeof(tagFILTERADDR) == 12 && sizeof(tagCHANNELGROUP) == 36 && sizeof(tagCHANNELDESC) == 1876);
static_assert(sizeof(tagCHANNELOPENED) == 10 && sizeof(tagCHANNELSTATUSLIST) == 6902);

bool Library::open() {
    if (opened_)
        return fail("Cannot start snmp session twice");
    settings = Settings::load(parameters);
    timers.stop(std::exchange(watchTimer_, Timers::none));
    return opened_ = true;
}

void Library::close() {
    requests.silenceAll(); // Or their time-outs would resend them over new sockets.
    sessions.closeAll();
}

bool Library::watchPending(PENDINGPROC watcher) {
    if (watchTimer_ != Timers::none)
        return false;
    lookAgainSoon(watcher,
                  static_cast<uint16_t>(int64_t{settings.working.timeoutSeconds} * settings.working.retries));
    return true;
}

void Library::lookAgainSoon(PENDINGPROC watcher, uint16_t looksLeft) {
    watchTimer_ = timers.start(1s, [this, watcher, looksLeft] {
        if (sessions.anyPending() && looksLeft > 0)
            return lookAgainSoon(watcher, looksLeft - 1);
        const TimerId own = watchTimer_;
        if (watcher)
            watcher(!sessions.anyPending());
        if (watchTimer_ == own) // The watcher may have opened the library and set a successor.
            watchTimer_ = Timers::none;
    });
}

}
