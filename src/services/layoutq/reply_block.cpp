// The bytes of a topology reply block.
#include "services/layoutq/reply_block.h"

namespace norvessa::inline services {
namespace {

template <Record T>
void writeList(ByteWriter& out, const std::vector<T>& list) {
    out.u8(countable(list).size());
    for (const T& element : countable(list))
        out.record(element);
}

template <Record T>
std::vector<T> readList(ByteReader& in) {
    std::vector<T> list(in.u8());
    for (T& element : list)
        element = in.record<T>();
    return list;
}

bool fits(const tagTOPOREPLY& reply) {
    const auto countFits = [](const auto& list) { return list.size() <= mostMapElements; };
    return countFits(reply.bridges) && countFits(reply.segments) &&
           std::ranges::all_of(reply.bridges, countFits, &TopoBridge::ports) &&
           std::ranges::all_of(reply.segments, countFits, &TopoSegment::members);
}

}

Bytes encodeTopologyReply(const tagTOPOREPLY& reply) {
    ByteWriter out;
    out.zeros(topologyOffset).u32(reply.timeStamp).u16(reply.media);
    out.u8(fits(reply) ? reply.status : TopologyAbnormal).u8(countable(reply.bridges).size());
    for (const TopoBridge& bridge : countable(reply.bridges)) {
        out.u8(bridge.kind).record(bridge.address).record(bridge.mac).u8(bridge.type).u8(bridge.status);
        writeList(out, bridge.ports);
    }
    out.zeros(1).u8(countable(reply.segments).size());
    for (const TopoSegment& segment : countable(reply.segments))
        writeList(out.record(segment.address), segment.members);
    return out.take();
}

std::optional<tagTOPOREPLY> parseTopologyReply(ByteView block) {
    ByteReader in(block, topologyOffset);
    tagTOPOREPLY reply{in.u32(), in.u16(), in.record<TopologyStatus>()};
    reply.bridges.resize(in.u8());
    for (TopoBridge& bridge : reply.bridges)
        bridge = {in.u8(),
                  in.record<tagNETADDR>(),
                  in.record<MacAddress>(),
                  in.record<BridgeType>(),
                  in.record<MapStatus>(),
                  readList<tagTOPOPORT>(in)};
    in.skip(1);
    reply.segments.resize(in.u8());
    for (TopoSegment& segment : reply.segments)
        segment = {in.record<tagNETADDR>(), readList<tagNETADDR>(in)};
    return in.ok() ? std::optional(std::move(reply)) : std::nullopt;
}

}
