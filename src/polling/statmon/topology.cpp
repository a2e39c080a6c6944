// Topology requests and the conversion of their replies.
#include "polling/statmon/topology.h"

#include "services/core/nmcore.h"

#include <fmt/format.h>

namespace norvessa::polling {
namespace {

// Describes each topology reply by byte offsets, so that one request builder and one converter
// serve all five layouts. A format is chosen by service number, by an NMM's device type and media,
// or by a station's media and chassis type; the converter then turns the reply into a plain list
// of entries. Some rules compare a format's address, so callers have to pass on the object they
// were given, not a copy.
constexpr std::nullopt_t none = std::nullopt;
// The count and entries offsets run from the start of the data, the others from the start of an
// entry: the second address here is at 28 + 26 + 2 = 56.
constexpr TopologyFormat ethernet{
    ServiceEthernetTopology, MediaEthernet, 7930, 26, 28, 26, 2, none, 19, 25, false};
constexpr TopologyFormat ring{
    ServiceRingTopology, MediaTokenRing, 7015, 22, 24, 23, 0, none, none, 15, false};
constexpr TopologyFormat m9Ethernet{
    ServiceM9EthernetTopology, MediaEthernet, 7440, 26, 39, 37, 13, 0, 30, 36, true};
constexpr TopologyFormat m9Ring{
    ServiceM9RingTopology, MediaTokenRing, 6836, 22, 36, 34, 11, 0, none, none, true};
constexpr TopologyFormat mst{ServiceMstTopology, MediaEthernet, 5629, 26, 28, 26, 2, none, 22, 25, true};

struct Series {
    std::array<uint16_t, 10> deviceTypes;
    const TopologyFormat* forEthernet;
    const TopologyFormat* forRing;
    std::array<uint8_t, 5> chassisTypes;
};
constexpr Series series[] = {
    {{3001, 3002, 3003, 3006, 3007, 3008, 3009, 3011, 3014, 3016}, &ethernet, &ring, {}},
    {{3012, 3015, 3017}, &m9Ethernet, &m9Ring, {12, 17}},
    {{3018, 3020, 3021, 3400, 3450, 3500}, &mst, &ethernet, {24, 25, 27, 28, 30}},
};

constexpr uint8_t ignoredChassisTypes[] = {0x16, 0x10, 0x1D};

// Zero never matches, because the arrays in Series are padded with zeros.
bool lists(const auto& values, unsigned value) {
    return value != 0 && std::ranges::find(values, value) != std::end(values);
}

// Keeps an entry only if it has an address, its chassis type is not ignored, it is not in the list
// yet and it lies in the subnet. One outside the subnet is dropped without a trace.
void addEthernetEntry(const TopologyFormat& format, const tagTOPOENTRY& entry, size_t position,
                      const tagNETADDR& subnet, std::vector<tagTOPOENTRY>& entries, const Trace& trace) {
    if (entry.address.empty() || lists(ignoredChassisTypes, entry.chassisType)) {
        if (&format != &ethernet)
            trace(fmt::format("*** Null {}/ChasType(0x16/0x10/0x1d) in Eos {:x}, Ignored\n",
                              &format == &mst ? "Addr" : "Add", position));
    } else if (std::ranges::find(entries, entry.address, &tagTOPOENTRY::address) != entries.end()) {
        trace(fmt::format("+++ Poller: found duplicate device {}={}\n", position, entry.address.text()));
    } else if (bNmSameNet(entry.address, subnet)) {
        trace(fmt::format("+++ Poller: add device {}={}\n", position, entry.address.text()));
        entries.push_back(entry);
    }
}

}

PollRequest TopologyFormat::request(uint16_t id, const tagNETADDR& target, const tagNETADDR& communityOf,
                                    Millis timeout) const {
    ByteWriter data;
    // For m9Ethernet this gives 39 bytes, zero except for FamilyIp at 13 and 0. mst has no segment
    // offset, so its byte 2 is written twice. Formats without the flag send no data.
    if (startsFromZeroAddress)
        data.zeros(entriesOffset)
            .seek(addressOffset)
            .u8(FamilyIp)
            .seek(segmentOffset.value_or(addressOffset))
            .u8(FamilyIp);
    return {id, service, dataSize, target, communityOf, timeout, data.take()};
}

const TopologyFormat* findTopologyFormat(uint16_t service) {
    for (const TopologyFormat* format : {&ethernet, &ring, &m9Ethernet, &m9Ring, &mst})
        if (format->service == service)
            return format;
    return nullptr;
}

const TopologyFormat& formatForNmm(uint16_t deviceType, MediaKind& media) {
    for (const Series& each : series)
        if (lists(each.deviceTypes, deviceType))
            return media == MediaEthernet    ? *each.forEthernet
                   : media == MediaTokenRing ? *each.forRing
                                             : ethernet;
    // The unknown type, 3000, keeps the caller's media and still gets the ethernet format.
    if (deviceType != unknownDeviceType)
        media = MediaNone;
    return ethernet;
}

const TopologyFormat& formatForStation(MediaKind media, uint8_t chassisType) {
    // Chassis types count only off the token ring: 17 gives m9Ethernet and 25 gives mst, but with
    // MediaTokenRing both give ring.
    for (const Series& each : series)
        if (media != MediaTokenRing && lists(each.chassisTypes, chassisType))
            return *each.forEthernet;
    return media == MediaTokenRing ? ring : ethernet;
}

std::vector<tagTOPOENTRY> convertTopology(const TopologyFormat& format, const tagHPD& header, ByteView data,
                                          const Trace& trace) {
    std::vector<tagTOPOENTRY> entries;
    const size_t count =
        header.result == XltrResult::Success ? ByteReader(data, format.countOffset).u16() : 0;
    ByteReader rows(data, format.entriesOffset);
    for (size_t position = 0; position < count && rows.remaining() >= format.entrySize; ++position) {
        const ByteView raw = rows.bytes(format.entrySize);
        // Rows of another segment are skipped before the end test, so an empty address among them
        // does not end the list.
        if (format.segmentOffset &&
            ByteReader(raw, *format.segmentOffset).record<tagNETADDR>() != header.target)
            continue;
        const tagTOPOENTRY entry{ByteReader(raw, format.addressOffset).record<tagNETADDR>(),
                                 format.flagOffset ? raw[*format.flagOffset] : uint8_t{1},
                                 format.chassisOffset ? raw[*format.chassisOffset] : uint8_t{0}};
        // An empty address ends an m9Ring list at once, and an ethernet or ring list only when the
        // flag is 0. In m9Ethernet and mst it is just passed over.
        const bool endsList =
            &format == &m9Ring || ((&format == &ethernet || &format == &ring) && entry.flag == 0);
        if (entry.address.empty() && endsList)
            break;
        if (format.media == MediaEthernet)
            addEthernetEntry(format, entry, position, header.target, entries, trace);
        else if (!entry.address.empty())
            entries.push_back(entry);
    }
    return entries;
}

}
