// PDUFORMS: the template library that the translator loads by name.
#pragma once

#include "platform/bytes.h"

namespace norvessa::inline services {

/// The entry points of a template library. A negative result is a failure.
using InitSvcTemplate = int();
using FreeSvcTemplate = int();
/// `version` is 1. `base` is the area that the template's identifier offsets count from.
using GetServiceTemplate = int(uint16_t version, uint16_t service, ByteSpan& entries, ByteSpan& base);

void registerPduForms();

}
