// The workstation's own IP address.
#pragma once

#include "platform/sockets.h"

namespace norvessa::inline services {

/// The local address of the default route. Sends nothing.
std::optional<Ipv4> LocalGetHostID();

/// The first of: [Norvessa] "IP Host Address", [Sockets] BindAddress, LocalGetHostID, and the address of the
/// host's name. anyAddress when there is none.
Ipv4 get_ip_address();

}
