// The BOOTP message of RFC 951.
#pragma once

#include "shared/config_request.h"

namespace norvessa::bootcfg {

enum BootpOp : uint8_t { BootRequest = 1, BootReply = 2 };

/// An IP address in network order.
struct WireAddress {
    std::array<uint8_t, 4> bytes{};

    // Takes a host-order number and stores its highest byte first: 0x0A000001 becomes 10, 0, 0, 1.
    WireAddress& operator=(Ipv4 address) {
        ByteWriter(bytes).u32Be(address);
        return *this;
    }
    Ipv4 get() const { return ByteReader(bytes).u32Be(); }
};

#pragma pack(push, 1)
struct BootpMessage {
    BootpOp op = BootRequest;
    uint8_t htype = 0, hlen = 0, hops = 0;
    uint32_t xid = 0;
    uint16_t secs = 0, unused = 0;
    WireAddress ciaddr, yiaddr, siaddr, giaddr;
    MacAddress chaddr{};
    uint8_t chaddrRest[10] = {};
    FixedText<64> sname;
    FixedText<128> file;
    VendorArea vend{};
};
#pragma pack(pop)
// PARSE reads datagrams straight into this layout, so padding or a resized field would shift all
// that follows: 236 bytes up to `vend`, then 64.
static_assert(sizeof(BootpMessage) == 300);

}
