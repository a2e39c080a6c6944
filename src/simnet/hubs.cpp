// The objects of a simulated hub.
#include "simnet/hubs.h"

#include "platform/text.h"
#include "services/core/device_kinds.h"

#include <fmt/format.h>

namespace norvessa::simnet {
namespace {

using Rates = std::initializer_list<std::pair<std::string_view, double>>;

// Each name is a scalar object, so ".0" is added as its instance before the counter is driven:
// "kxEnetRunts" becomes "kxEnetRunts.0".
void driveScalars(Device& device, Rates rates) {
    for (const auto& [name, perSecond] : rates)
        driveCounter(device, fmt::format("{}.0", name), perSecond);
}

// Writes the six bytes as decimal numbers between dots, the form in which a MAC address serves as
// a row's index: 02 00 0A 00 00 05 becomes "2.0.10.0.0.5".
std::string instanceOf(const MacAddress& mac) {
    return fmt::format("{}", fmt::join(mac, "."));
}

/// A locally administered address made from the device's own.
MacAddress nmmMac(const tagNETADDR& address) {
    const auto& ip = address.network;
    return address.family == FamilyIpx ? address.node : MacAddress{0x02, 0x00, ip[0], ip[1], ip[2], ip[3]};
}

void fillChassis(Device& device, const DeviceKind& kind, const std::vector<Station>& stations) {
    const bool isRing = kind.media == MediaTokenRing;
    const std::string_view medium = isRing ? "Token Ring" : "Ethernet";
    const std::string mac = toHex(nmmMac(device.address));
    // Any series other than these two falls through to type 4, so a new series needs a case here
    // if its chassis differs.
    const int chassisType = kind.series == "M300" ? 2 : kind.series == "M900" ? 3 : 4;
    // The agent type is the last number of the sysObjectID, which keeps the two in step and
    // requires that the kind's OID is not empty. The serial number leaves out the first four
    // characters of the MAC text, which are the same for all hubs with an IP address.
    device.set(fmt::format(
        "sysObjectID={} kxAgentType={} kxChassisType={} kxChassisBkplType={} kxChassisEnetChannelAType=2\n"
        "kxAgentMibLevel={} kxChassisSerialNumber=NV{} kxChassisSlots=12 kxChassisBkplRev=2\n"
        "kxHubPowerSupply=ok kxHubFan=ok kxHubStations={}",
        oidText(kind.sysObjectId), kind.sysObjectId.back(), chassisType, isRing ? 3 : 2, ordinaryMibLevel,
        mac.substr(4), stations.size()));
    // The address family also picks the column: an IPX hub fills kxNmmIpxAddress, any other
    // kxNmmIpAddress.
    device.set(fmt::format("@{}.1 kxNmmDescr=\"{} {} NMM\" kxNmmHwVer=1 kxNmmFwVer=3 kxNmmSwMajorVer=2 "
                           "kxNmmSwMinorVer=13 kxNmmMacAddress={} kxNmm{}Address={}",
                           nmmSlot, kind.model, medium, mac,
                           device.address.family == FamilyIpx ? "Ipx" : "Ip", device.address.text()));
    // This runs per station, not per slot. Two stations in one slot write the same row twice, with
    // equal values, because the text depends only on the slot and the medium.
    for (const Station& station : stations)
        if (station.slot != nmmSlot)
            device.set(
                fmt::format("@{} kxHostDescr=\"{} host module\" kxHostHwVer=2 kxHostPorts=24 kxHostStatus=ok",
                            station.slot, medium));
}

void addEthernetStation(Device& device, const Station& station) {
    const std::string mac = toHex(station.mac);
    // The node row is indexed by slot, port and MAC address, so several stations can share a port.
    // The port row has no MAC address in its index: of the stations that share a port, the last
    // one in the list decides its interconnect status.
    device.set(
        fmt::format("@{0}.{1}.{2} kxEnetNodeSlotIndex={0} kxEnetNodePortIndex={1} kxEnetNodeMacAddress={3} "
                    "kxEnetNodeStatus=active kxEnetNodeAuthStatus=authorized\n"
                    "@{0}.{1} kxEnetPortBoardIndex={0} kxEnetPortIndex={1} kxEnetPortInterconStatus={4}",
                    station.slot, station.port, instanceOf(station.mac), mac,
                    station.interconnect ? "interconnect" : "station"));
    // The host row is indexed by the MAC address alone and ties it to a network address. A station
    // without an address keeps its node and port rows but gets no host row.
    if (!station.address.empty())
        device.set(fmt::format("@{} kxEnetHostNetAddress={} kxEnetHostAddrType={} kxEnetHostMacAddress={}",
                               instanceOf(station.mac), toHex(station.address.bytes()),
                               station.address.family == FamilyIpx ? "ipx" : "ip", mac));
}

void fillEthernet(Device& device, const std::vector<Station>& stations) {
    for (const Station& station : stations)
        addEthernetStation(device, station);
    // Rates are per second and do not depend on the number of stations; 0.01 means one late
    // collision in about 100 seconds.
    driveScalars(device, {{"kxEnetGoodFrames", 310},
                          {"kxEnetCollisions", 4},
                          {"kxEnetLateCollisions", 0.01},
                          {"kxEnetCrcErrors", 0.05},
                          {"kxEnetAlignmentErrors", 0.03},
                          {"kxEnetRunts", 0.2}});
}

/// Small counts that differ from station to station and from column to column.
void addErrorRow(Device& device, const std::string& table, const Station& station,
                 const MacAddress& upstream) {
    constexpr uint32_t countLimit = 29;
    // The first two columns must be the station's own and its upstream neighbour's MAC address;
    // all later ones are taken as error counts.
    const MibObjects columns = findMibObjects({table});
    const std::string instance = instanceOf(station.mac);
    device.set(fmt::format("@{} {}={} {}={}", instance, columns[0]->name, toHex(station.mac),
                           columns[1]->name, toHex(upstream)));
    // The count comes from the last MAC byte, the column's position and the length of the table's
    // name, so it is the same on each run. With last byte 5, column 2 of IsoDiagnosticTable (18
    // letters) gets 5 * 20 % 29 = 13 and column 3 gets 5 * 21 % 29 = 18. A last byte of 0 gives
    // zeros throughout.
    for (size_t i = 2; i < columns.size(); ++i)
        device.set(fmt::format("@{} {}={}", instance, columns[i]->name,
                               station.mac.back() * (i + table.size()) % countLimit));
}

void addRingStation(Device& device, const DeviceKind& kind, const Station& station,
                    const MacAddress& upstream, std::string_view functions) {
    const std::string mac = toHex(station.mac);
    const std::string instance = instanceOf(station.mac);
    // The node row is indexed by slot, port and MAC address, the station row by MAC address alone.
    // The physical drop number packs slot and port as hex bytes: slot 3, port 10 gives 0000030A.
    device.set(fmt::format(
        "@{0}.{1}.{2} kxTrNodeSlotIndex={0} kxTrNodePortIndex={1} kxTrNodeMacAddress={3}\n"
        "@{2} kxTrStationSlot={0} kxTrStationPort={1} kxTrStationUna={4} kxTrStationFuncAddress={5} "
        "kxTrStationGrpAddress=80000000 kxTrStationPhysDrop=0000{0:02X}{1:02X} kxTrStationFuncClass=7FFF "
        "kxTrStationAccPriority=0003 kxTrStationProductId={6} kxTrStationNodeVersion=01020A",
        station.slot, station.port, instance, mac, toHex(upstream), functions,
        toHex(asBytes("Ring adapter 16/4"))));
    // The M900 series has its own ring table, indexed by the ring and then the station, where the
    // others index by the station alone. The format is chosen at run time, hence fmt::runtime;
    // both texts must fit the same four arguments, as the compiler does not check them.
    device.set(fmt::format(
        fmt::runtime(kind.series == "M900"
                         ? "@{0}.{1} kxM9RingSrcInd={0} kxM9RingCtlAddress={2} kxM9RingFuncAddress={3}"
                         : "@{1} kxTrRingSrcInd={0} kxTrRingMacAddress={2} kxTrRingFuncAddress={3}"),
        ringSource, instance, mac, functions));
    addErrorRow(device, "IsoDiagnosticTable", station, upstream);
    addErrorRow(device, "NonIsoDiagnosticTable", station, upstream);
}

void fillRing(Device& device, const DeviceKind& kind, const std::vector<Station>& stations) {
    // An active monitor, a parameter server that also monitors errors, and a bridge; then plain stations.
    constexpr std::string_view functions[] = {"C00000000001", "C0000000000A", "C00000000100", "C00000000000"};
    // The upstream neighbour is the station before this one, and the first station's is the last:
    // of three, station 0 has (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned sum
    // from going below zero. A lone station is its own neighbour, and an empty list never reaches
    // the division. From the fourth station on, the last functional address is used.
    for (size_t i = 0; i < stations.size(); ++i)
        addRingStation(device, kind, stations[i], stations[(i + stations.size() - 1) % stations.size()].mac,
                       functions[std::min(i, std::size(functions) - 1)]);
    device.set("kxTrNmmRingSpeed=16 kxTrNmmRingNumber=1 kxTrNmmFuncAddress=C00000000018 kxRingState=normal");
    // One poll of the ring every seven seconds.
    constexpr double ringPollsPerSecond = 1.0 / 7;
    // In each poll one active monitor frame passes, but a standby frame is counted for each
    // station, so seven stations make about one a second.
    driveScalars(device, {{"kxRingIsolatingErrors", 0.04},
                          {"kxRingNonIsolatingErrors", 0.02},
                          {"kxMacBeacons", 0},
                          {"kxMacClaimTokens", 0.002},
                          {"kxMacRingPurges", 0.01},
                          {"kxMacActiveMonitors", ringPollsPerSecond},
                          {"kxMacStandbyMonitors", ringPollsPerSecond * stations.size()},
                          {"kxMacSoftErrors", 0.06}});
}

}

void fillHub(Device& device, std::string_view model, std::string_view name,
             const std::vector<Station>& stations) {
    const auto kind = std::ranges::find(deviceKinds(), model, &DeviceKind::model);
    // The model must match exactly. The check comes before the first change, so an unknown model
    // leaves the device as it was.
    if (kind == deviceKinds().end())
        throw std::invalid_argument(fmt::format("simulated hub: no model {}", model));
    const bool isRing = kind->media == MediaTokenRing;
    fillSystem(device, name, fmt::format("{} {} hub", model, isRing ? "token-ring" : "Ethernet"));
    fillChassis(device, *kind, stations);
    // The interface takes the same MAC address that fillChassis gives the NMM, so both views of
    // the hub agree.
    addInterface(device, {.name = isRing ? "Ring 1" : "Channel A",
                          .type = isRing ? InterfaceType::TokenRing : InterfaceType::Ethernet,
                          .mac = nmmMac(device.address)});
    isRing ? fillRing(device, *kind, stations) : fillEthernet(device, stations);
}

}
