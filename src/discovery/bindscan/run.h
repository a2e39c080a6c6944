// What the phases of one run share.
#pragma once

#include "discovery/bindscan/delivery.h"
#include "discovery/bindscan/device_log.h"
#include "services/netware/netware.h"

namespace norvessa::bindscan {

/// Balanced, because binderies tend to list addresses in ascending order.
using CDiscAddrTree = std::set<tagNETADDR>;
using Networks = std::set<netware::IpxNetwork>;

struct Run {
    Run() = default;
    Run(const Run&) = delete;

    /// Logs the records and delivers those that are no repeats.
    void report(std::span<const tagDISCDEVICE> records);

    Settings settings;
    Input input;
    Networks inputNetworks;
    const netware::Description network = netware::Description::load();
    netware::Bindery bindery{network};
    DeviceLog log;
    Delivery delivery;
    CDiscAddrTree reported;
};

}
