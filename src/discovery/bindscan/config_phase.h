// The configuration phase: which nodes answer on each segment of the input file.
#pragma once

#include "discovery/bindscan/run.h"

namespace norvessa::bindscan {

class ConfigPhase {
public:
    static constexpr uint16_t resultTimer = 1113;

    /// `window` gets the result timer, and calls collect for it.
    ConfigPhase(Run& run, HWND window) : run_(run), window_(window), query_(run.network) {}

    /// Sends the next request when it is due. True while one is outstanding.
    bool step();
    void collect();

private:
    void startRequest();
    bool sendToNextSegment();
    void endRequest();

    Run& run_;
    HWND window_;
    netware::IpxQuery query_;
    size_t nextSegment_ = 0;
    bool outstanding_ = false;
    bool over_ = false;
};

}
