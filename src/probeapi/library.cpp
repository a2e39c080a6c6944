// The library's life cycle, the pending watcher, and the sizes of its records.
#include "probeapi/library.h"

namespace norvessa::probeapi {

// Every field at its place: these are the bytes that callers outside the suite see.
static_assert(sizeof(tagNVENTRY) == 24 && offsetof(tagNVENTRY, attribute) == 0 &&
                  offsetof(tagNVENTRY, type) == 2 && offsetof(tagNVENTRY, length) == 4 &&
                  offsetof(tagNVENTRY, value) == 6 && offsetof(tagNVENTRY, instanceCount) == 14 &&
                  offsetof(tagNVENTRY, instance) == 16,
              "tagNVENTRY");
static_assert(sizeof(tagNAMEVALUE) == 1730 && offsetof(tagNAMEVALUE, count) == 0 &&
                  offsetof(tagNAMEVALUE, entries) == 2,
              "tagNAMEVALUE");
static_assert(sizeof(tagREQKEY) == 8 && offsetof(tagREQKEY, first) == 0 && offsetof(tagREQKEY, second) == 4,
              "tagREQKEY");
static_assert(sizeof(tagPROBETARGET) == 52 && offsetof(tagPROBETARGET, host) == 0 &&
                  offsetof(tagPROBETARGET, interfaceIndex) == 50,
              "tagPROBETARGET");
static_assert(sizeof(tagFILTERADDR) == 12 && offsetof(tagFILTERADDR, kind) == 0 &&
                  offsetof(tagFILTERADDR, text) == 2 && offsetof(tagFILTERADDR, negate) == 10,
              "tagFILTERADDR");
static_assert(sizeof(tagCHANNELGROUP) == 36 && offsetof(tagCHANNELGROUP, statusClass) == 0 &&
                  offsetof(tagCHANNELGROUP, source) == 2 && offsetof(tagCHANNELGROUP, destination) == 14 &&
                  offsetof(tagCHANNELGROUP, direction) == 26 && offsetof(tagCHANNELGROUP, templateName) == 28,
              "tagCHANNELGROUP");
static_assert(sizeof(tagCHANNELDESC) == 1876 && offsetof(tagCHANNELDESC, name) == 0 &&
                  offsetof(tagCHANNELDESC, media) == 8 && offsetof(tagCHANNELDESC, target) == 10 &&
                  offsetof(tagCHANNELDESC, groupCount) == 62 && offsetof(tagCHANNELDESC, groups) == 64 &&
                  offsetof(tagCHANNELDESC, accept) == 1864 &&
                  offsetof(tagCHANNELDESC, bufferWanted) == 1866 &&
                  offsetof(tagCHANNELDESC, sliceSize) == 1868 &&
                  offsetof(tagCHANNELDESC, maxOctets) == 1870 && offsetof(tagCHANNELDESC, fullAction) == 1874,
              "tagCHANNELDESC");
static_assert(sizeof(tagCHANNELOPENED) == 10 && offsetof(tagCHANNELOPENED, bufferPresent) == 0 &&
                  offsetof(tagCHANNELOPENED, octetsRequested) == 2 &&
                  offsetof(tagCHANNELOPENED, octetsGranted) == 6,
              "tagCHANNELOPENED");
static_assert(sizeof(tagCHANNELSTATUS) == 138 && offsetof(tagCHANNELSTATUS, name) == 0 &&
                  offsetof(tagCHANNELSTATUS, status) == 128 && offsetof(tagCHANNELSTATUS, matches) == 130 &&
                  offsetof(tagCHANNELSTATUS, captureState) == 134,
              "tagCHANNELSTATUS");
static_assert(sizeof(tagCHANNELSTATUSLIST) == 6902 && offsetof(tagCHANNELSTATUSLIST, count) == 0 &&
                  offsetof(tagCHANNELSTATUSLIST, channels) == 2,
              "tagCHANNELSTATUSLIST");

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
