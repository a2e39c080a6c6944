// The bytes of a map file (*.PLM).
#pragma once

#include "mapview/model/model.h"

#include <variant>

namespace norvessa::mapview {

/// In screen coordinates.
struct FramePlace {
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
};

/// What a map file and a map window have in common.
struct FlatMap {
    std::string community; ///< Read from a file, but never written to one.
    uint32_t timeStamp = 0;
    uint16_t media = 0;
    tagNETADDR key; ///< The representative NMM.
    std::string title;
    MapModel model;
};

struct MapFile {
    FlatMap map;
    FramePlace frame;
    bool complete = true; ///< False when bridge entries had to be dropped because their list was full.
};

enum class MapFileError { Old, Invalid };

/// Only what is included.
Bytes encodeMapFile(const FlatMap& map, FramePlace frame);
/// Drops the ports whose segments the file lacks, and rebuilds the bridge entries.
std::variant<MapFile, MapFileError> parseMapFile(ByteView bytes);

/// "0A010203.PLM" for 10.1.2.3.
std::string defaultMapFileName(const tagNETADDR& key);

}
