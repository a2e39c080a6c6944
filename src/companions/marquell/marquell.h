// Marquell, the configuration manager: lists the boot server's failed requests and configures their devices.
#pragma once

#include "platform/programs.h"

namespace norvessa::marquell {

Program marquellProgram();

enum Control : uint16_t { RequestList = 100, ConfigureButton, NewDeviceButton, StatusLine };

}
