// vestrel: ARPSWEEP's adapter to the host platform's objects. Loaded by name.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

void registerVestrel();

}
