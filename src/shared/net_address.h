// The network address of the whole suite, which is also the key of a device.
#pragma once

#include "platform/sockets.h"

#include <array>

namespace norvessa::inline shared {

enum AddrFamily : uint8_t { FamilyNone = 0, FamilyIp = 1, FamilyIpx = 2 };

using MacAddress = std::array<uint8_t, 6>;

/// A value-initialised address is the empty one, which ends address lists.
struct tagNETADDR {
    uint8_t family = FamilyNone;
    std::array<uint8_t, 4> network{}; ///< The IPv4 address, or the IPX network, in network order.
    MacAddress node{};                ///< IPX only.

    static tagNETADDR fromIp(Ipv4 address);
    /// 4 bytes make an IP address and 10 an IPX one; any other length the empty address.
    static tagNETADDR fromBytes(ByteView bytes);
    /// "10.1.2.3" or "0000BEEF:0A3C7E010203".
    static std::optional<tagNETADDR> parse(std::string_view text);

    Ipv4 ip() const { return ByteReader(network).u32Be(); }
    /// What follows the family byte and counts: 10 bytes for IPX, else 4.
    ByteView bytes() const { return bytesOf(*this).subspan(1, family == FamilyIpx ? 10 : 4); }
    /// No address byte is set, whatever the family.
    bool empty() const;
    /// Empty for an address without a family.
    std::string text() const;

    /// By family, then by the bytes that count.
    std::strong_ordering operator<=>(const tagNETADDR& other) const;
    bool operator==(const tagNETADDR& other) const { return *this <=> other == 0; }
};
static_assert(sizeof(tagNETADDR) == 11 && alignof(tagNETADDR) == 1);

/// Lets test failures show the address.
std::ostream& operator<<(std::ostream& stream, const tagNETADDR& address);

#pragma pack(push, 1)
/// How to reach one device, as handed to the request queues and the topology and node servers.
struct tagDEVACCESS {
    tagNETADDR address;
    uint16_t timeoutSeconds = 0;
    FixedText<52> community;
};
#pragma pack(pop)
static_assert(sizeof(tagDEVACCESS) == 65);

}
