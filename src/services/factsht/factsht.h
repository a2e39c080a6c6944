// FACTSHT: the host platform's dialog in which the operator names a flat network's NMM.
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline services {

enum FactshtControl : uint16_t { FactshtAddress = 2101, FactshtCommunity, FactshtName };

/// Asks for the NMM's address and community, adds that device, and broadcasts WM_QNDX_DB_CHANGE for it as a
/// flat network. Modal; 1 when the network was described.
uint16_t UIDESCDIALOGBOXOVHX(HWND owner, const tagNETADDR& network, std::string_view name);

}
