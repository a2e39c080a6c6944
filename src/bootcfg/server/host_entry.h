// One device of the boot table.
#pragma once

#include "shared/net_address.h"

namespace norvessa::bootcfg {

constexpr uint32_t rfc1048Cookie = 0x63825363; // 99.130.83.99

/// The length of a hardware type's addresses; nothing for an unknown type.
constexpr std::optional<size_t> maphaddrlen(uint32_t type) {
    constexpr size_t lengths[] = {6, 1, 0, 1, 0, 6};
    return type >= 1 && type <= std::size(lengths) ? std::optional(lengths[type - 1]) : std::nullopt;
}

/// The bytes of `address` that count for the type, as hexadecimal digits.
std::string hardwareText(uint8_t type, const MacAddress& address);

/// A number that "auto" leaves to the server.
struct NumberOrAuto {
    bool automatic = true;
    uint32_t value = 0;
};

using AddressList = std::optional<std::vector<Ipv4>>;
using OptionalText = std::optional<std::string>;

/// A field without a value was not set, so a template may fill it.
struct HostEntry {
    std::string name;
    std::optional<uint8_t> hardwareType;
    std::optional<MacAddress> hardwareAddress;
    std::optional<Ipv4> address, subnetMask;
    OptionalText homeDirectory, bootFile;
    OptionalText deviceType, firmwareVersion, agentVersion;
    AddressList cookieServers, domainServers, gateways, impressServers, logServers, lprServers, nameServers,
        resourceServers, timeServers;
    std::optional<int32_t> timeOffset;
    std::optional<NumberOrAuto> bootSize;
    std::optional<NumberOrAuto> vendorMagic; ///< Checked and kept, but every reply is in RFC 1048 form.
    std::optional<bool> sendName;
    std::optional<Bytes> options; ///< Generic options as they are sent: tag, length, bytes.
};

}
