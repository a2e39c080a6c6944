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
    timers.stop(watchTimer_);
    watcher_ = nullptr;
    return opened_ = true;
}

void Library::close() {
    requests.silenceAll(); // Or their time-outs would resend them over new sockets.
    sessions.closeAll();
}

bool Library::watchPending(PENDINGPROC watcher) {
    if (watcher_ || !watcher)
        return false;
    lookAgainSoon(static_cast<uint16_t>(int64_t{settings.working.timeoutSeconds} * settings.working.retries));
    watcher_ = watcher;
    return true;
}

void Library::lookAgainSoon(uint16_t looksLeft) {
    watchTimer_ = timers.start(1s, [this, looksLeft] {
        if (sessions.anyPending() && looksLeft > 0)
            return lookAgainSoon(looksLeft - 1);
        watcher_(!sessions.anyPending());
        watcher_ = nullptr;
    });
}

}
