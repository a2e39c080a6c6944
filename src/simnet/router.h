// A router's interface and ARP tables.
#pragma once

#include "simnet/device.h"

namespace norvessa::simnet {

enum class ArpTable { NetToMedia, AddressTranslation };

void addInterface(Device& router, int index, const tagNETADDR& address);
void addNeighbour(Device& router, int index, const tagNETADDR& address, const MacAddress& mac,
                  ArpTable table = ArpTable::NetToMedia);
/// The maker's OUI, then the address's last three bytes.
MacAddress makersMac(const tagNETADDR& address);

}
