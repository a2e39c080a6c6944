// The RFC 1048 vendor area of a BOOTP reply.
#pragma once

#include "bootcfg/server/host_entry.h"
#include "shared/config_request.h"

namespace norvessa::bootcfg {

/// As many of the entry's options as fit. `fileSize` is that of the boot file, 0 when there is none.
VendorArea dovend_rfc1048(const HostEntry& entry, uint64_t fileSize);

}
