// The program behind ./run: the suite on the sample network, in a home of its own.
#pragma once

#include "platform/programs.h"

namespace norvessa::launcher {

Program sampleProgram();

/// The settings that keep the suite on loopback and unprivileged, and the sample's NetWare description.
[[nodiscard]] bool seedSampleSettings();

}
