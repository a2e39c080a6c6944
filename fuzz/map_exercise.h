// What the map's fuzz targets do with whatever map their input made.
#pragma once

#include "mapview/model/edit.h"
#include "mapview/model/placement.h"
#include "mapview/model/status.h"

namespace norvessa::mapview {

// Passes when the encoded map parses as a MapFile; what it holds is not compared.
inline void requireReadable(const tagMAPWINDOW& map) {
    if (!std::holds_alternative<MapFile>(parseMapFile(encodeMapFile(map, {}))))
        std::abort();
}

inline void exercise(tagMAPWINDOW& map) {
    vOrderSegments(map.model);
    vPlaceObjects(map.model);
    requireReadable(map);
    includeAll(map, Included);
    // A red bridge gives removeRedObjects something to take away and undoRemove something to bring
    // back; a map without bridges skips this.
    if (!map.model.bridges.empty())
        vApplyTrapColour(map.model, map.model.bridges.front().address, TrapColour::Red);
    removeRedObjects(map);
    vPlaceObjects(map.model);
    requireReadable(map);
    undoRemove(map);
    requireReadable(map);
}

}
