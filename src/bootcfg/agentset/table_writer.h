// Entering a device in the boot table, and restarting the boot server so that it reads it.
#pragma once

#include "bootcfg/agentset/device_setup.h"

namespace norvessa::bootcfg {

/// Keeps a numbered copy of the table first. `root` ends with a separator. A failure is shown to the
/// operator and leaves the table as it was.
bool writeBootEntries(HWND owner, const std::string& root, const DeviceSetup& setup);

void restartBootServer(HWND owner);

}
