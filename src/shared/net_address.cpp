// Network addresses: order and text form.
#include "shared/net_address.h"

#include "platform/text.h"

#include <ostream>

namespace norvessa::inline shared {

tagNETADDR tagNETADDR::fromIp(Ipv4 address) {
    return fromBytes(ByteWriter().u32Be(address).data());
}

tagNETADDR tagNETADDR::fromBytes(ByteView bytes) {
    if (bytes.size() != 4 && bytes.size() != 10)
        return {};
    std::array<uint8_t, sizeof(tagNETADDR)> record{};
    ByteWriter(record).u8(bytes.size() == 4 ? FamilyIp : FamilyIpx).bytes(bytes);
    return std::bit_cast<tagNETADDR>(record);
}

std::optional<tagNETADDR> tagNETADDR::parse(std::string_view text) {
    text = trim(text);
    if (const auto address = parseIpv4(text))
        return fromIp(*address);
    const auto parts = split(text, ':');
    if (parts.size() != 2 || parts[0].size() > 8 || parts[1].size() > 12)
        return std::nullopt;
    const auto network = parseNumber<uint32_t>(parts[0], 16);
    const auto node = parseNumber<uint64_t>(parts[1], 16);
    if (!network || !node)
        return std::nullopt;
    return fromBytes(ByteWriter().u32Be(*network).u16Be(*node >> 32).u32Be(*node).data());
}

bool tagNETADDR::empty() const {
    return std::ranges::all_of(bytes(), [](uint8_t byte) { return byte == 0; });
}

std::string tagNETADDR::text() const {
    return family == FamilyIp    ? formatIpv4(ip())
           : family == FamilyIpx ? toHex(network) + ":" + toHex(node)
                                 : "";
}

std::strong_ordering tagNETADDR::operator<=>(const tagNETADDR& other) const {
    if (family != other.family)
        return family <=> other.family;
    return std::memcmp(bytes().data(), other.bytes().data(), bytes().size()) <=> 0;
}

std::ostream& operator<<(std::ostream& stream, const tagNETADDR& address) {
    return stream << address.text();
}

}
