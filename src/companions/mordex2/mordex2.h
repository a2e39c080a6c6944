// mordex2: adds the devices that representative NMMs see to the device database.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

/// Takes -n<address>, or -i<handle> of a block of addresses, which it frees.
Program mordex2Program();

}
