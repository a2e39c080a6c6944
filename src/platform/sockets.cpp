// IPv4 addresses as text, and the socket settings.
#include "platform/ini.h"
#include "platform/kernel.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::inline platform {

std::optional<Ipv4> parseIpv4(std::string_view text) {
    const auto parts = split(text, '.');
    if (parts.size() != 4)
        return std::nullopt;
    Ipv4 address = 0;
    for (const std::string& part : parts) {
        const auto byte = parseNumber<uint8_t>(part);
        if (!byte)
            return std::nullopt;
        address = address << 8 | *byte;
    }
    return address;
}

std::string formatIpv4(Ipv4 address) {
    return fmt::format("{}.{}.{}.{}", address >> 24, address >> 16 & 255, address >> 8 & 255, address & 255);
}

bool OwnLink::holdsHost(Ipv4 host) const {
    if ((host & mask) != (address & mask) || host == address)
        return false;
    // A link of two addresses has no network or broadcast address; one of one address has no other host.
    constexpr Ipv4 pairMask = 0xFFFFFFFE;
    return mask >= pairMask || ((host & ~mask) != 0 && (host & ~mask) != ~mask);
}

Network& network() {
    return *kernel().network;
}

SocketSettings SocketSettings::load() {
    const IniFile ini(coreIni);
    return {std::clamp(ini.number("Sockets", "PortOffset", 0), 0, UINT16_MAX - SnmpTrapPort),
            parseIpv4(ini.text("Sockets", "BindAddress")).value_or(anyAddress)};
}

uint16_t SocketSettings::port(uint16_t standard) const {
    for (const uint16_t known : {BootpServerPort, BootpClientPort, TftpPort, SnmpPort, SnmpTrapPort})
        if (standard == known)
            return static_cast<uint16_t>(standard + portOffset);
    return standard;
}

std::unique_ptr<UdpSocket> SocketSettings::open(uint16_t standard, std::error_code& error) const {
    return network().open({bindAddress, port(standard)}, error);
}

}
