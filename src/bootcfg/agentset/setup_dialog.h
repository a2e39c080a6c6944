// The dialog "New Device Configuration".
#pragma once

#include "bootcfg/agentset/agentset.h"

namespace norvessa::bootcfg {

/// Opens the dialog, modeless and owned by `caller`. 0 when the boot server's folders are not set.
HWND openSetupDialog(HWND caller, const tagDEVSETUP* record);

}
