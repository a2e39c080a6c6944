// The sample network.
#include "simnet/sample_network.h"

#include "simnet/router.h"
#include "simnet/traffic.h"

namespace norvessa::simnet {
namespace {

// Builds two sites and a probe as simulated agents on 127.10. The constructor publishes each
// site's flat network, then addRouter gives the site a router whose ARP table lists its bridges,
// switches, hubs and stations, and adds an agent for each station. Afterwards feedProbe makes one
// frame per call and shows it to the probe, with packetsFed_ choosing the stations and the length.
tagNETADDR sampleAddress(uint8_t network, uint8_t host) {
    return {FamilyIp, {127, 10, network, host}};
}

constexpr uint8_t backboneNetwork = 9;
constexpr uint8_t routerHost = 254;
constexpr uint8_t probeHost = 240;
constexpr int lanInterface = 1;
constexpr int backboneInterface = 2;

}

SampleNetwork::SampleNetwork(std::string_view office, std::string_view plant)
    : sites{{"Head Office", FlatNetwork(office), sampleAddress(1, routerHost)},
            {"Plant", FlatNetwork(plant), sampleAddress(2, routerHost)}} {
    for (int number = 1; const Site& site : sites) {
        site.flat.publish(agents);
        addRouter(site, number++);
    }
    Device& probe = agents.add(sampleAddress(1, probeHost), "sysObjectID=1.3.6.1.2.1.16");
    fillSystem(probe, "probe", "RMON probe");
    probe_.emplace(probe);
}

void SampleNetwork::addRouter(const Site& site, int number) {
    Device& router = agents.add(site.router, "sysObjectID=1.3.6.1.2.1.4");
    fillSystem(router, std::string(site.name) + " router", "IP router");
    addInterface(router, Interface{.index = lanInterface, .name = "lan"});
    addInterface(router, Interface{.index = backboneInterface, .name = "backbone"});
    // The overloads fill different tables: those above add an interface row and count it in
    // ifNumber, these give the same index an IP address.
    addInterface(router, lanInterface, site.router);
    addInterface(router, backboneInterface, sampleAddress(backboneNetwork, number));

    const auto addMakers = [&](const FlatNetwork::Node& node) {
        addNeighbour(router, lanInterface, node.address, makersMac(node.address));
    };
    std::ranges::for_each(site.flat.bridges, addMakers);
    std::ranges::for_each(site.flat.switches, addMakers);
    for (const FlatNetwork::Segment& segment : site.flat.segments) {
        std::ranges::for_each(segment.hubs, addMakers);
        for (const FlatNetwork::Station& station : segment.stations) {
            addNeighbour(router, lanInterface, station.address, station.mac());
            fillSystem(agents.add(station.address, "sysObjectID=1.3.6.1.2.1.25"), station.name,
                       "Workstation");
        }
    }
}

Device& SampleNetwork::unreliableBridge() {
    // Needs at least one bridge in the first site.
    return agents[sites.front().flat.bridges.back().address];
}

/// Ethernet frames of changing length between the stations of the first segment.
void SampleNetwork::feedProbe() {
    constexpr uint16_t ipType = 0x0800;
    constexpr size_t leastPayload = 46, payloadSpread = 1400;
    const auto& stations = sites.front().flat.segments.front().stations;
    if (stations.empty())
        return;
    const uint32_t number = ++packetsFed_;
    ByteWriter frame;
    // Ethernet puts the destination first: with five stations, packet 1 goes to stations[1] from
    // stations[2].
    frame.bytes(stations[number % stations.size()].mac())
        .bytes(stations[(number + 1) % stations.size()].mac());
    // The product is taken before the remainder, which keeps the payload between 46, the least
    // Ethernet allows, and 1445 bytes. Packet 40 has 1600 % 1400 = 200, hence 246 zeros.
    probe_->see(frame.u16Be(ipType).zeros(leastPayload + number * number % payloadSpread).data());
}

}
