// The trap session and its one listener.
#pragma once

#include "probeapi/sessions.h"
#include "probeapi/settings.h"

namespace norvessa::probeapi {

// Holds references to the settings and sessions, which must therefore outlive it, and one listener
// pointer. changeListener swaps that pointer at once and leaves opened_ as it is.
class Traps {
public:
    Traps(const Settings& settings, Sessions& sessions) : settings_(settings), sessions_(sessions) {}

    /// Works once.
    bool open(REQUESTPROC listener);
    void changeListener(REQUESTPROC listener) { listener_ = listener; }

private:
    void deliver(const SnmpMessage& trap) const;

    const Settings& settings_;
    Sessions& sessions_;
    bool opened_ = false;
    REQUESTPROC listener_ = nullptr;
};

}
