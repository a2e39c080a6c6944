// The IPX header.
#include "services/adapters/ipx_packet.h"

namespace norvessa::inline services {
namespace {

// Converts between an IpxPacket and its wire form, a 30-byte header followed by the data, with
// numbers in big-endian order.
constexpr uint16_t noChecksum = 0xFFFF;
constexpr uint8_t packetExchange = 4;
constexpr size_t headerSize = 30;
constexpr size_t addressSize = 10;

}

std::optional<IpxPacket> IpxPacket::parse(ByteView datagram) {
    // Starts behind the two checksum bytes, which are not examined.
    ByteReader reader(datagram, sizeof noChecksum);
    const size_t length = reader.u16Be();
    reader.skip(2); // Hop count and packet type.
    // Braces evaluate their items from left to right, so the reads follow the wire order;
    // parentheses would not guarantee that.
    IpxPacket packet{tagNETADDR::fromBytes(reader.bytes(addressSize)), reader.u16Be(),
                     tagNETADDR::fromBytes(reader.bytes(addressSize)), reader.u16Be(),
                     toBytes(reader.bytes(length - headerSize))};
    return reader.ok() ? std::optional(std::move(packet)) : std::nullopt;
}

Bytes IpxPacket::bytes() const {
    ByteWriter writer;
    // The length field includes the header: 40 data bytes give 70.
    writer.u16Be(noChecksum).u16Be(headerSize + data.size()).u8(0).u8(packetExchange);
    writer.bytes(to.network).bytes(to.node).u16Be(toSocket);
    writer.bytes(from.network).bytes(from.node).u16Be(fromSocket);
    return writer.bytes(data).take();
}

}
