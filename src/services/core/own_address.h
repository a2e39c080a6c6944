// The workstation's own IP address.
#pragma once

#include "platform/sockets.h"

namespace norvessa::inline services {

/// The local address of the default route. Sends nothing.
std::optional<Ipv4> LocalGetHostID();

/// [Norvessa] "IP Host Address", or anyAddress where it is not set.
Ipv4 configuredHostAddress();

/// The first of: [Norvessa] "IP Host Address", [Sockets] BindAddress, LocalGetHostID, and the address of the
/// host's name, that is no loopback address, which no other host could reach. anyAddress when there is none.
Ipv4 get_ip_address();

}
