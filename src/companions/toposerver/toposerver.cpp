// Reads the map tables of a representative NMM and turns them into a topology reply.
#include "companions/toposerver/toposerver.h"

#include "platform/clock.h"
#include "services/launch/server_launch.h"
#include "services/layoutq/reply_block.h"
#include "translator/query.h"

#include <set>

namespace norvessa::toposerver {
namespace {

// The columns of data/mib/map.mib, in order.
enum { MapMedia, MapState };
enum { BridgeIndex, BridgeKind, BridgeAddr, BridgeMac, BridgeSort, BridgeStatus };
enum { PortBridge, PortSegment, PortHub, PortSlot, PortNumber, PortModule };
enum { SegmentAddr, SegmentSort, SegmentStatus, SegmentRing };
enum { MemberSegment, MemberAddr };

struct MapTables {
    std::vector<Row> bridges;
    std::vector<Row> ports;
    std::vector<Row> segments;
    std::vector<Row> members;
};
constexpr std::pair<const char*, std::vector<Row> MapTables::*> tableNames[] = {
    {"kxMapBridgeTable", &MapTables::bridges},
    {"kxMapPortTable", &MapTables::ports},
    {"kxMapSegmentTable", &MapTables::segments},
    {"kxMapMemberTable", &MapTables::members}};

/// For each segment, what every port that leads to it says about it.
using SegmentPorts = std::map<tagNETADDR, tagTOPOPORT>;

template <class T = uint8_t>
T numberIn(const Cell& cell) {
    return static_cast<T>(cell.value.number);
}

SegmentPorts describeSegments(const MapTables& tables) {
    SegmentPorts segments;
    for (const Row& row : tables.segments)
        segments[row[SegmentAddr].address()] = {.type = numberIn<SegmentType>(row[SegmentSort]),
                                                .segmentStatus = numberIn<MapStatus>(row[SegmentStatus]),
                                                .segment = row[SegmentAddr].address(),
                                                .ring = numberIn<uint16_t>(row[SegmentRing])};
    return segments;
}

std::vector<TopoBridge> describeBridges(const MapTables& tables, const SegmentPorts& segments) {
    std::map<int64_t, std::vector<tagTOPOPORT>> ports;
    for (const Row& row : tables.ports) {
        const auto segment = segments.find(row[PortSegment].address());
        if (segment == segments.end())
            continue;
        tagTOPOPORT& port = ports[row[PortBridge].value.number].emplace_back(segment->second);
        port.attached = row[PortHub].address();
        port.slot = numberIn(row[PortSlot]);
        port.number = numberIn(row[PortNumber]);
        port.moduleType = numberIn(row[PortModule]);
    }
    std::vector<TopoBridge> bridges;
    for (const Row& row : tables.bridges)
        bridges.push_back({numberIn(row[BridgeKind]), row[BridgeAddr].address(), row[BridgeMac].mac(),
                           numberIn<BridgeType>(row[BridgeSort]), numberIn<MapStatus>(row[BridgeStatus]),
                           ports[row[BridgeIndex].value.number]});
    return bridges;
}

/// The map learns of a segment only through a port. One that no bridge reaches is still part of the flat
/// network, so it is joined by an unknown bridge; a lone one hangs on the placeholder that the map takes off.
void joinLooseSegments(std::vector<TopoBridge>& bridges, const SegmentPorts& segments) {
    if (bridges.empty() && segments.size() == 1) {
        const tagTOPOPORT nowhere{.segment = tagNETADDR::fromIp(0)};
        bridges.push_back({.type = BridgePlaceholder, .ports = {nowhere, segments.begin()->second}});
        return;
    }
    std::set<tagNETADDR> reached;
    for (const TopoBridge& bridge : bridges)
        for (const tagTOPOPORT& port : bridge.ports)
            reached.insert(port.segment);
    const tagTOPOPORT& anchor = reached.empty() ? segments.begin()->second : segments.at(*reached.begin());
    for (const auto& [address, port] : segments)
        if (!reached.contains(address) && address != anchor.segment)
            bridges.push_back({.type = BridgeUnknown, .ports = {anchor, port}});
}

std::vector<TopoSegment> listMembers(const MapTables& tables, const SegmentPorts& segments) {
    std::map<tagNETADDR, std::vector<tagNETADDR>> members;
    for (const Row& row : tables.members)
        members[row[MemberSegment].address()].push_back(row[MemberAddr].address());
    std::vector<TopoSegment> list;
    for (const auto& [address, port] : segments)
        list.push_back({address, members[address]});
    return list;
}

GlobalBlock askForTopology(const tagDEVACCESS& nmm) {
    SnmpQuery query;
    const QueryResult head = query.get(nmm, {"kxMap"});
    if (!head.ok() || head.rows.empty())
        return GlobalBlock();
    MapTables tables;
    for (const auto& [name, rows] : tableNames) {
        QueryResult table = query.walk(nmm, {name});
        if (!table.ok())
            return GlobalBlock();
        tables.*rows = std::move(table.rows);
    }
    const SegmentPorts segments = describeSegments(tables);
    if (segments.empty())
        return GlobalBlock();
    tagTOPOREPLY reply{calendarTime(), numberIn<uint16_t>(head.rows[0][MapMedia]),
                       numberIn<TopologyStatus>(head.rows[0][MapState]), describeBridges(tables, segments),
                       listMembers(tables, segments)};
    joinLooseSegments(reply.bridges, segments);
    return GlobalBlock::copyOf(encodeTopologyReply(reply));
}

}

void registerTopologyServers() {
    for (const std::string_view name : {"cordmap", "ringmap", "loopseg", "loopwide"})
        registerProgram({name, [](const Launch& launch) { return runServer(launch, askForTopology); }});
}

}
