// Asking a switch by SNMP for its table of the switches that it knows.
#pragma once

#include "shared/switch_reply.h"

namespace norvessa::setupq {

/// Asks the switch and waits, on a translator that it starts in the current task. No block on failure.
GlobalBlock askSwitchTable(const tagDEVACCESS& device);

}
