// The message that AGENTSET broadcasts, registered by the name that its public header gives.
#pragma once

#include "bootcfg/agentset/agentset.h"
#include "platform/windows.h"

namespace norvessa::bootcfg {

/// Broadcast when the dialog has configured a device.
inline const MessageId wm_Device_Configured = registerWindowMessage(WM_DEVICE_CONFIGURED_NAME);

}
