// The workstation's own IP address.
#include "services/core/own_address.h"

#include "platform/ini.h"

namespace norvessa::inline services {

std::optional<Ipv4> LocalGetHostID() {
    constexpr Endpoint farAway{0x7B7B7B7B, 7};
    return network().addressTowards(farAway);
}

Ipv4 configuredHostAddress() {
    return parseIpv4(IniFile(coreIni).text("Norvessa", "IP Host Address")).value_or(anyAddress);
}

Ipv4 get_ip_address() {
    const std::function<std::optional<Ipv4>()> sources[] = {
        [] { return configuredHostAddress(); },
        [] { return SocketSettings::load().bindAddress; },
        [] { return LocalGetHostID(); },
        [] { return network().resolve(network().hostName()); },
    };
    for (const auto& source : sources)
        if (const Ipv4 address = source().value_or(anyAddress); address != anyAddress && !isLoopback(address))
            return address;
    return anyAddress;
}

}
