// Filling the agents' tables from the description of a flat network.
#include "platform/text.h"
#include "services/core/device_kinds.h"
#include "simnet/flat_network.h"
#include "simnet/hubs.h"

#include <fmt/format.h>

namespace norvessa::simnet {
namespace {

using Node = FlatNetwork::Node;

// Writes the described network into the agents as SNMP objects, mostly as lines of text for
// Device::set. publish does the hubs first, then the bridges and switches. publishHubs needs two
// passes over the hubs: the first prepares the agents and collects the common map and the list of
// hubs that are heard, and the second gives both to each hub. prepareAgent clears the topology and
// map branches beforehand, so that rows from an earlier publish do not linger there.
constexpr std::string_view topologyBranch = "1.3.6.1.4.1.32473.1.2";
constexpr std::string_view mapBranch = "1.3.6.1.4.1.32473.1.3";

/// A row of the table that STATMON reads, by series and medium: {0} is the NMM, {1} the device that it sees.
/// The flag 1 would be an alarm. The first that fits counts.
struct TopologyRow {
    // An empty series fits any device, as MediaNone fits any medium.
    std::string_view series;
    MediaKind media;
    std::string_view form;
};
// Special rows must stay above general ones. A token ring hub of series MST passes over the third
// row, which wants Ethernet, and takes the fourth. The last row fits everything, so a search
// always ends with a row.
constexpr TopologyRow topologyRows[] = {
    {"M900", MediaEthernet,
     "@{0}.{1} kxM9EnetTopSegment={0} kxM9EnetTopAddr={1} kxM9EnetTopChassisType=3 kxM9EnetTopFlag=2"},
    {"M900", MediaTokenRing, "@{0}.{1} kxM9RingTopSegment={0} kxM9RingTopAddr={1}"},
    {"MST", MediaEthernet, "@{1} kxMstTopAddr={1} kxMstTopChassisType=3 kxMstTopFlag=2"},
    {"", MediaTokenRing, "@{1} kxRingTopAddr={1} kxRingTopFlag=2"},
    {"", MediaNone, "@{1} kxEnetTopAddr={1} kxEnetTopChassisType=3 kxEnetTopFlag=2"},
};

const DeviceKind& kindOf(const Node& node) {
    const auto kind = std::ranges::find(deviceKinds(), node.model, &DeviceKind::model);
    // A model that is not in the device kind table has no identifier or medium to publish, so it
    // stops the publishing.
    if (kind == deviceKinds().end())
        throw std::invalid_argument("flat network: there is no model " + node.model);
    return *kind;
}

std::string ipText(const tagNETADDR& address) {
    return formatIpv4(address.ip());
}

/// The node's agent, without tables. One that has no identity yet gets it from `fill`, whose counters must
/// be set moving only once.
Device& prepareAgent(Agents& agents, const Node& node, auto fill) {
    Device& device = agents.add(node.address);
    // The identifier marks an agent as filled. A later publish therefore keeps its name, stations
    // and interfaces, even if the description has changed since.
    if (!device.objects.contains(oidOf("sysObjectID.0")))
        fill(device);
    device.remove(topologyBranch);
    device.remove(mapBranch);
    return device;
}

Device& prepareHub(Agents& agents, const Node& hub, const FlatNetwork::Segment& segment) {
    std::vector<Station> stations;
    // A segment may have several hubs, and a station belongs only to the one that its outlet
    // names.
    for (const FlatNetwork::Station& station : segment.stations)
        if (station.outlet.hub == hub.address)
            stations.push_back({station.outlet.slot, station.outlet.port, station.mac(), station.address});
    return prepareAgent(agents, hub, [&](Device& device) { fillHub(device, hub.model, hub.name, stations); });
}

Device& prepareBridgeOrSwitch(Agents& agents, const Node& node) {
    return prepareAgent(agents, node, [&](Device& device) {
        device.set("sysObjectID=" + oidText(kindOf(node).sysObjectId));
        fillSystem(device, node.name, node.model + " " + toLower(kindOf(node).dbType));
        addInterface(device, {.mac = node.mac()});
    });
}

std::string bridgeRows(const std::vector<FlatNetwork::Bridge>& bridges) {
    std::string rows;
    // Indexes follow the list from 1, so removing a bridge renumbers those behind it at the next
    // publish.
    for (int index = 1; const FlatNetwork::Bridge& bridge : bridges) {
        // The kind is the index modulo 16: bridge 15 has kind 15, bridge 16 has 0 and bridge 17
        // has 1.
        rows += fmt::format(
            "@{0} kxMapBridgeIndex={0} kxMapBridgeKind={1} kxMapBridgeAddr={2} kxMapBridgeMac={3} "
            "kxMapBridgeType={4} kxMapBridgeStatus={5}\n",
            index, index % 16, ipText(bridge.address), toHex(bridge.mac()), bridge.type, bridge.status);
        // Ports count from 1 within their bridge, so the first port of the second bridge is row
        // 2.1.
        for (int number = 1; const auto& [segment, outlet] : bridge.ports)
            rows +=
                fmt::format("@{0}.{1} kxMapPortBridge={0} kxMapPortSegment={2} kxMapPortHub={3} "
                            "kxMapPortSlot={4} kxMapPortNumber={5} kxMapPortModule=1\n",
                            index, number++, ipText(segment), ipText(outlet.hub), outlet.slot, outlet.port);
        ++index;
    }
    return rows;
}

void setTopologyTable(Device& hub, const DeviceKind& kind, const std::vector<tagNETADDR>& heard) {
    // Dereferenced without a test, which relies on the last row of the table fitting any kind.
    const TopologyRow& row = *std::ranges::find_if(topologyRows, [&](const TopologyRow& candidate) {
        return (candidate.series.empty() || candidate.series == kind.series) &&
               (candidate.media == MediaNone || candidate.media == kind.media);
    });
    for (const tagNETADDR& device : heard)
        hub.set(fmt::format(fmt::runtime(row.form), ipText(hub.address), ipText(device)));
}

void publishHubs(const FlatNetwork& network, Agents& agents) {
    // A mere container for the rows that the hubs share. It has no address or socket and is no
    // agent.
    Device common;
    common.set("kxMapState=normal\n" + bridgeRows(network.bridges));
    std::vector<tagNETADDR> heard;
    for (const FlatNetwork::Segment& segment : network.segments) {
        common.set(fmt::format("@{0} kxMapSegmentAddr={0} kxMapSegmentType={1} kxMapSegmentStatus=active "
                               "kxMapSegmentRing={2}",
                               ipText(segment.address), segment.type, segment.ring));
        for (const Node& hub : segment.hubs) {
            // A silent hub is still prepared, because the second pass looks up its agent and fills
            // its tables too. It is only left out of what the others hear.
            if (prepareHub(agents, hub, segment).silent())
                continue;
            heard.push_back(hub.address);
            common.set(fmt::format("@{0}.{1} kxMapMemberSegment={0} kxMapMemberAddr={1}",
                                   ipText(segment.address), ipText(hub.address)));
        }
    }
    // Null when the first segment is missing or has no hubs. The second pass compares addresses in
    // memory, so it must go over the same list by reference.
    const Node* const representative =
        network.segments.empty() || network.segments[0].hubs.empty() ? nullptr : &network.segments[0].hubs[0];
    // Starts only when the map is complete, since a hub of the first segment also reports hubs of
    // the later ones.
    for (const FlatNetwork::Segment& segment : network.segments) {
        for (const Node& hub : segment.hubs) {
            Device& device = agents[hub.address].set(
                fmt::format("kxMapMedia={} kxAgentMibLevel={}", int{kindOf(hub).media},
                            &hub == representative ? advancedMibLevel : ordinaryMibLevel));
            // insert does not overwrite objects that the hub already has, so old map rows must be
            // gone by now.
            device.objects.insert(common.objects.begin(), common.objects.end());
            setTopologyTable(device, kindOf(hub), heard);
        }
    }
}

}

void FlatNetwork::publish(Agents& agents) const {
    publishHubs(*this, agents);
    // A bridge without an address gets no agent, but the hubs' map still shows it.
    for (const Bridge& bridge : bridges)
        if (!bridge.address.empty())
            prepareBridgeOrSwitch(agents, bridge);
    for (const Node& node : switches) {
        Device& device = prepareBridgeOrSwitch(agents, node);
        // The table of a switch lists the switch itself too.
        for (const Node& peer : switches)
            device.set(fmt::format("@{0} kxSwitchAddr={0}", ipText(peer.address)));
    }
}

}
