// From the bytes of a map file to a map that is worked on, saved and read again.
#include "map_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace norvessa::mapview;
    auto parsed = parseMapFile({data, size});
    if (auto* const file = std::get_if<MapFile>(&parsed)) {
        tagMAPWINDOW map{std::move(file->map)};
        exercise(map);
    }
    return 0;
}
