// Storing discovered devices in the device database.
#pragma once

#include "discovery/scankit/scankit.h"

#include <span>

namespace norvessa::companions {

/// All of them or none. A name, class or MAC address that a device already has is kept.
[[nodiscard]] bool storeDevices(std::span<const scankit::tagDISCDEVICE> records);

}
