// From topology replies to a map. The input is two replies without their headers, the first announced by its
// length; the second validates the map that the first built.
#include "map_exercise.h"
#include "mapview/model/build.h"
#include "services/layoutq/reply_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace norvessa;
    ByteReader input({data, size});
    const size_t firstLength = input.u16();
    mapview::tagMAPWINDOW map;
    for (const ByteView part : {input.bytes(std::min(firstLength, input.remaining())), input.rest()})
        if (const auto reply = parseTopologyReply(ByteWriter().zeros(topologyOffset).bytes(part).data()))
            std::ignore = mapview::mergeTopology(map.model, *reply, {});
    mapview::exercise(map);
    return 0;
}
