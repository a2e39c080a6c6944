// One press of Start: BINDSCAN's runs over a temporary copy of the input file.
//
// BINDSCAN asks only the servers and segments that its input file lists. Where the operator's file lists
// none, those that a first run finds go into the copy for a second.
#pragma once

#include "discovery/scankit/blocks.h"
#include "discovery/scankit/scankit.h"

namespace norvessa::companions {

class DiscoveryJob {
public:
    explicit DiscoveryJob(HWND client) : client_(client) {}
    DiscoveryJob(const DiscoveryJob&) = delete;
    /// Ends a BINDSCAN that still runs.
    ~DiscoveryJob();

    /// Both return why BINDSCAN was not started, or an empty text.
    std::string start();
    std::string startSecondRun();

    void note(const scankit::tagDISCDEVICE& record);
    bool needsSecondRun() const { return !servers_.empty() || !segments_.empty(); }
    bool isServer(TaskId task) const { return task == task_; }
    bool serverRunning() const;

private:
    std::string prepareInput();
    std::string spawn();

    HWND client_;
    std::string copyName_;
    std::string copyPath_;
    std::string serverDeviceType_;
    bool collectServers_ = false;
    bool collectSegments_ = false;
    scankit::Texts servers_;
    std::vector<tagNETADDR> segments_;
    uint16_t runs_ = 0;
    HINSTANCE instance_ = 0;
    TaskId task_ = 0;
    HWND window_ = 0;
};

}
