// An IPX packet, as it travels in a UDP datagram (RFC 1234).
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline services {

constexpr uint16_t ipxTunnelPort = 213;
/// RFC 1420 gives the first two.
enum IpxSocket : uint16_t { IpxSnmpSocket = 0x900F, IpxTrapSocket = 0x9010, IpxPingSocket = 0x9086 };

struct IpxPacket {
    tagNETADDR to;
    uint16_t toSocket = 0;
    tagNETADDR from;
    uint16_t fromSocket = 0;
    Bytes data;

    static std::optional<IpxPacket> parse(ByteView datagram);
    Bytes bytes() const;
    IpxPacket reply(Bytes answer) const { return {from, fromSocket, to, toSocket, std::move(answer)}; }
};

}
