// The bindery phase: each server's objects of each wanted type, a stretch at a time.
#pragma once

#include "discovery/bindscan/object_scan.h"

namespace norvessa::bindscan {

class BinderyPhase {
public:
    /// The run's settings and input must have been read.
    explicit BinderyPhase(Run& run);

    bool finished() const { return finished_; }
    void step();

private:
    bool selectNextScan();
    bool attachNextServer();
    void stepOverFileServers();
    void stepOverOtherType();
    void reportSegmentsAndHubs();
    void endServerPass();

    Run& run_;
    Records servers_;
    /// Segments are looked for only because DISCOVER.INI always wants them.
    const bool forced_;
    /// File servers are being collected to be asked for segments, and not yet reported.
    bool serverPassPending_;
    Records foundServers_;
    size_t nextServer_ = 0;
    size_t nextType_ = 0;
    std::optional<Attachment> attachment_;
    uint16_t type_ = 0;
    uint32_t lastObject_ = netware::walkStart;
    bool finished_ = false;
};

}
