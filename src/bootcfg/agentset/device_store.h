// Storing a configured device in the device database.
#pragma once

#include "bootcfg/agentset/agentset.h"

namespace norvessa::bootcfg {

/// Whether SAVEDEVICERECORD would store `record` now: the same steps, undone at the end.
bool canStoreDevice(const tagDEVSETUP& record);

}
