// The three table requests that go to routers, and the rows of their replies.
#pragma once

#include "discovery/arpsweep/context.h"
#include "discovery/arpsweep/tables.h"

namespace norvessa::discovery::arp {

GlobalBlock buildInterfaceRequest(const Context& context, const Router& router);
GlobalBlock hBuildArpTableRequest(const Context& context, const Router& router, const Subnet& subnet);

/// A walk that ran out of room still has its rows.
bool hasRows(const tagHPD& reply);
std::vector<tagARPIFACE> readInterfaces(ByteView reply);
struct ArpRows {
    size_t count = 0;
    std::optional<Ipv4> lastAddress;
    std::vector<tagARPDEVICE> makersDevices; ///< The rows whose MAC address carries the maker's OUI.
};
ArpRows readArpRows(ByteView reply);

}
