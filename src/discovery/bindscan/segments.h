// What follows the pass over the file servers: their IPX networks, and some hubs on each.
#pragma once

#include "discovery/bindscan/run.h"

namespace norvessa::bindscan {

/// Asks the default server, and others where allowed, for the networks that it knows. Logs them.
Records discoverSegments(const Run& run, const Records& servers);
/// Searches server after server until each segment has the wanted number of hubs. Logs them.
Records findHubsPerSegment(Run& run, const Records& servers, const Records& segments);

}
