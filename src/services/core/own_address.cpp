// The workstation's own IP address.
#include "services/core/own_address.h"

#include "platform/ini.h"

namespace norvessa::inline services {

std::optional<Ipv4> LocalGetHostID() {
    constexpr Endpoint farAway{0x7B7B7B7B, 7};
    return network().addressTowards(farAway);
}

Ipv4 get_ip_address() {
    const std::string configured = IniFile(coreIni).text("Norvessa", "IP Host Address");
    Ipv4 address = parseIpv4(configured).value_or(anyAddress);
    if (address == anyAddress)
        address = SocketSettings::load().bindAddress;
    if (address == anyAddress)
        address = LocalGetHostID().value_or(anyAddress);
    if (address == anyAddress)
        address = network().resolve(network().hostName()).value_or(anyAddress);
    return address;
}

}
