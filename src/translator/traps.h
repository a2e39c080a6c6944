// Received traps.
#pragma once

#include "platform/memory.h"
#include "services/snmp/codec.h"
#include "shared/net_address.h"

namespace norvessa::xltr {

/// The record of a trap that `sender` sent, unpacked by its template in the trap table. None without memory.
GlobalBlock buildTrapRecord(const SnmpMessage& trap, const tagNETADDR& sender, ByteView trapTable,
                            HWND client);

}
