// The topology servers cordmap, ringmap, loopseg and loopwide, which MAPFEED starts.
#pragma once

namespace norvessa::toposerver {

/// One implementation under all four names: the map tables are the same on every medium.
void registerTopologyServers();

}
