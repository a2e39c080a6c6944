// A router's interface and ARP tables.
#include "simnet/router.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::simnet {

// Writes rows of the address and ARP tables by formatting assignments into one line of text for
// Device::set, where the part after the @ is the row's index.
void addInterface(Device& router, int index, const tagNETADDR& address) {
    router.set(fmt::format("@{0} ipAdEntAddr={0} ipAdEntIfIndex={1} ipAdEntNetMask=255.255.255.0",
                           address.text(), index));
}

void addNeighbour(Device& router, int index, const tagNETADDR& address, const MacAddress& mac,
                  ArpTable table) {
    // The AddressTranslation index carries an extra 1 between interface and address.
    router.set(fmt::format(
        fmt::runtime(
            table == ArpTable::NetToMedia
                ? "@{0}.{1} ipNetToMediaIfIndex={0} ipNetToMediaNetAddress={1} ipNetToMediaPhysAddress={2}"
                : "@{0}.1.{1} atIfIndex={0} atNetAddress={1} atPhysAddress={2}"),
        index, address.text(), toHex(mac)));
}

MacAddress makersMac(const tagNETADDR& address) {
    return {0x0A, 0x3C, 0x7E, address.network[1], address.network[2], address.network[3]};
}

}
