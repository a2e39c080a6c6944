// The POLL window: the scheduler's tick, and the dispatch of answers and steps to the tables.
#pragma once

#include "polling/statmon/nmm_registrar.h"
#include "polling/statmon/ping_window.h"

namespace norvessa::polling {

class Poller {
public:
    explicit Poller(Context& context);
    ~Poller();

    /// Creates the POLL and PING windows and starts the tick.
    bool start();
    void applyLists(std::span<const tagREPNMMREC> nmms, std::span<const tagPOLLLISTREC> devices);
    size_t deviceCount() const { return devices_.size(); }
    size_t nmmCount() const { return registrar_.size(); }

private:
    LRESULT LPOLLPROCESSPROC(const MSG& msg);
    void VPTIMERPROCESS();
    void onAnswer(GlobalBlock block);
    void onDeviceDeleted(DEVRECID record);
    bool isUp(const tagNETADDR& address) const;

    Context& context_;
    DevicePoller devices_;
    NmmWatcher watcher_;
    NmmRegistrar registrar_;
    PingWindow ping_;
};

}
