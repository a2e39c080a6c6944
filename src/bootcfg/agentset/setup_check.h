// Checking what the operator has entered in the configuration dialog.
#pragma once

#include "bootcfg/agentset/device_setup.h"
#include "bootcfg/agentset/settings.h"

namespace norvessa::bootcfg {

/// Null while none is selected.
const tagSTATICMODULE* selectedModule(HWND dialog, const ModuleSettings& settings);

/// Nothing when a field is wrong; the operator has then been told, and the field has the focus.
std::optional<DeviceSetup> checkSetup(HWND dialog, const ModuleSettings& settings, const std::string& root);

}
