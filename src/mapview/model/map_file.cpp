// The bytes of a map file.
#include "mapview/model/map_file.h"

#include "mapview/model/status.h"
#include "platform/text.h"

namespace norvessa::mapview {
namespace {

// Turns a map into the bytes of a file and back. Saving first builds a reduced model of the
// included objects, in which the bridges are renumbered, and then writes header, bridges,
// segments, open links, switches and frame. Loading reads them in the same order, drops ports that
// lead to no segment and derives the bridge entries from the ports that remain. Each write
// function has a read counterpart that must take the same fields in the same order, because no
// field is tagged.
constexpr size_t communityWidth = 80;
enum Version : uint16_t { OldestVersion = 1000, WithoutSwitches = 1004, CurrentVersion = 1005 };

/// A bridge of the file that has further ports, and the segment that says so.
using OpenLink = tagSEGBRIDGEREC;
// Both types go through record() whole, so a new field or padding would shift everything that
// follows them in the file.
static_assert(sizeof(OpenLink) == 12 && sizeof(FramePlace) == 8);

// The sum is kept modulo 256: 200 and 100 members give 44. readBody skips this byte and goes by
// the count of each segment.
uint8_t memberTotal(const MapModel& model) {
    uint8_t total = 0;
    for (const tagSEGMENTREC& segment : model.segments)
        total += segment.members.size();
    return total;
}

// Writing.

bool isWorthSaving(const MapModel& model, const tagBRIDGEREC& bridge) {
    // An unknown bridge is kept only for a port whose segment has an address, is not remote and is
    // itself saved. The test for index >= 0 must come before the model is indexed.
    const auto leadsToSavedSegment = [&](const tagPORTREC& port) {
        const int index = iFindSegment(model, port.link.segment);
        return !port.link.segment.empty() && port.link.type != SegmentRemote && index >= 0 &&
               model.segments[index].included();
    };
    return bridge.included() && (!bridge.unknown() || std::ranges::any_of(bridge.ports, leadsToSavedSegment));
}

/// The objects to save. Bridges keep all their ports; the bridge entries are of no use any more.
MapModel chooseSaved(const MapModel& model, std::vector<OpenLink>& openLinks) {
    MapModel saved;
    // Maps a bridge's index in the model to its index in the file, or to -1 when it is not saved.
    // If the second of three bridges is left out, this holds 0, -1, 1.
    std::vector<int> numberInFile;
    for (const tagBRIDGEREC& bridge : model.bridges) {
        numberInFile.push_back(isWorthSaving(model, bridge) ? static_cast<int>(saved.bridges.size()) : -1);
        if (numberInFile.back() >= 0)
            saved.bridges.push_back(bridge);
    }
    std::ranges::copy_if(model.segments, std::back_inserter(saved.segments), &MapObject::included);
    std::ranges::copy_if(model.switches, std::back_inserter(saved.switches), &MapObject::included);
    // Entries still carry the model's bridge indices here, so each mark is translated before it
    // becomes an open link. Marks for bridges that are not saved are left out.
    for (const tagSEGMENTREC& segment : saved.segments)
        for (const tagSEGBRIDGEREC& entry : segment.entries)
            if (entry.segment == openLinkMark && numberInFile[entry.bridge] >= 0)
                openLinks.push_back({static_cast<uint8_t>(numberInFile[entry.bridge]), segment.address});
    return saved;
}

ByteWriter& writeText(ByteWriter& out, std::string_view text) {
    // The length is stored in one byte, so a longer text is cut first; otherwise the count and the
    // bytes would disagree.
    text = text.substr(0, UINT8_MAX);
    return out.u8(text.size()).bytes(asBytes(text));
}

ByteWriter& writePlace(ByteWriter& out, const MapObject& object) {
    return out.i16(object.place.x).i16(object.place.y).u8(object.include);
}

void write(ByteWriter& out, const tagBRIDGEREC& bridge) {
    out.u8(bridge.kind).record(bridge.address).record(bridge.mac).u8(bridge.type);
    out.u8(bridge.status).u8(bridge.reportedStatus).u8(bridge.ports.size());
    for (const tagPORTREC& port : bridge.ports)
        out.record(port.link).u8(port.state);
    writeText(writePlace(out, bridge), bridge.name);
}

void write(ByteWriter& out, const tagSEGMENTREC& segment) {
    out.record(segment.address)
        .u8(segment.type)
        .u8(segment.status)
        .u8(segment.byte13)
        .u8(segment.members.size());
    for (const tagMEMBERREC& member : segment.members)
        out.record(member);
    writeText(writePlace(out, segment).u8(segment.changed), segment.name);
}

void write(ByteWriter& out, const tagSWITCHREC& object) {
    writePlace(writeText(out.record(object.address), object.name).u8(object.status), object);
}

void write(ByteWriter& out, const OpenLink& link) {
    out.record(link);
}

void writeAll(ByteWriter& out, const auto& list) {
    for (const auto& element : list)
        write(out, element);
}

// Reading.

std::string readText(ByteReader& in, size_t longest) {
    // The whole stored text is consumed before it is cut to `longest`, which leaves the reader at
    // the next field.
    return in.text(in.u8()).substr(0, longest);
}

void readPlace(ByteReader& in, MapObject& object) {
    // Braces guarantee evaluation from left to right, so x is read before y.
    object.place = {in.i16(), in.i16()};
    object.include = in.record<IncludeFlag>();
}

void read(ByteReader& in, tagBRIDGEREC& bridge) {
    bridge.kind = in.u8();
    bridge.address = in.record<tagNETADDR>();
    bridge.mac = in.record<MacAddress>();
    bridge.type = in.record<BridgeType>();
    bridge.status = in.record<MapStatus>();
    bridge.reportedStatus = in.record<MapStatus>();
    bridge.ports.resize(in.u8());
    for (tagPORTREC& port : bridge.ports)
        port = {in.record<tagTOPOPORT>(), in.record<LinkState>()};
    readPlace(in, bridge);
    bridge.name = readText(in, longestObjectName);
}

void read(ByteReader& in, tagSEGMENTREC& segment) {
    segment.address = in.record<tagNETADDR>();
    segment.type = in.record<SegmentType>();
    segment.status = in.record<MapStatus>();
    segment.byte13 = in.u8();
    segment.members.resize(in.u8());
    for (tagMEMBERREC& member : segment.members)
        member = in.record<tagMEMBERREC>();
    readPlace(in, segment);
    segment.changed = in.u8();
    segment.name = readText(in, longestObjectName);
}

void read(ByteReader& in, tagSWITCHREC& object) {
    object.address = in.record<tagNETADDR>();
    object.name = readText(in, longestObjectName);
    object.status = in.record<MapStatus>();
    readPlace(in, object);
}

void read(ByteReader& in, OpenLink& link) {
    link = in.record<OpenLink>();
}

void readAll(ByteReader& in, auto& list) {
    for (auto& element : list)
        read(in, element);
}

// When the list is full, the entry is dropped and `complete` stays false from then on. The &=
// still tries the append after an earlier failure, as && would not.
void addEntry(MapFile& file, tagSEGMENTREC& segment, tagSEGBRIDGEREC entry) {
    // A mark that is both in the file and implied by a lost port would multiply with every save.
    if (entry.segment != openLinkMark || std::ranges::count(segment.entries, entry) == 0)
        file.complete &= appendCounted(segment.entries, entry);
}

void markOpenLinks(MapFile& file, std::span<const OpenLink> links) {
    for (const OpenLink& link : links)
        if (const int index = iFindSegment(file.map.model, link.segment); index >= 0)
            addEntry(file, file.map.model.segments[index], {link.bridge, openLinkMark});
}

/// Returns the open links that the loss of ports makes.
std::vector<OpenLink> dropLoosePorts(MapModel& model) {
    const auto loose = [&](const tagPORTREC& port) { return iFindSegment(model, port.link.segment) < 0; };
    // If bridge 3 has ports to A, B and X, and X is not in the file, the port to X goes and the
    // links {3, A} and {3, B} result. A bridge that loses all its ports yields none.
    std::vector<OpenLink> links;
    for (uint8_t index = 0; tagBRIDGEREC & bridge : model.bridges) {
        if (std::erase_if(bridge.ports, loose) > 0)
            for (const tagPORTREC& port : bridge.ports)
                links.push_back({index, port.link.segment});
        ++index;
    }
    return links;
}

void rebuildEntries(MapFile& file) {
    MapModel& model = file.map.model;
    for (uint8_t index = 0; const tagBRIDGEREC& bridge : model.bridges) {
        // Each segment on a bridge gets an entry for every port of that bridge that leads
        // elsewhere: with ports to A, B and C, A gets B and C, B gets A and C, and C gets A and B.
        // The lookup is not checked for -1, so loose ports must be gone by now.
        for (const tagPORTREC& port : bridge.ports) {
            tagSEGMENTREC& segment = model.segments[iFindSegment(model, port.link.segment)];
            for (const tagPORTREC& other : bridge.ports)
                if (other.link.segment != segment.address)
                    addEntry(file, segment, {index, other.link.segment});
        }
        ++index;
    }
}

/// All that follows the version. False when the file is cut short or names a bridge that it lacks.
bool readBody(ByteReader& in, uint16_t version, MapFile& file, std::vector<OpenLink>& openLinks) {
    MapModel& model = file.map.model;
    file.map.title = readText(in, longestTitle);
    in.skip(1); // The overall status follows from the objects.
    model.bridges.resize(in.u8());
    model.segments.resize(in.u8());
    in.skip(1); // Other installations may keep another member total; the segments' counts hold.
    // Version 1004 has no byte for the switch count, so none may be read there.
    model.switches.resize(version == CurrentVersion ? in.u8() : 0);
    readAll(in, model.bridges);
    readAll(in, model.segments);
    openLinks.resize(in.u8());
    readAll(in, openLinks);
    readAll(in, model.switches);
    file.frame = in.record<FramePlace>();
    return in.ok() && std::ranges::all_of(openLinks, [&](const OpenLink& link) {
               return link.bridge < model.bridges.size();
           });
}

}

Bytes encodeMapFile(const FlatMap& map, FramePlace frame) {
    std::vector<OpenLink> openLinks;
    const MapModel saved = chooseSaved(map.model, openLinks);
    ByteWriter out;
    out.zeros(communityWidth).u32(map.timeStamp).u16(map.media).record(map.key).u16(CurrentVersion);
    writeText(out, map.title).u8(overallStatus(map.model));
    out.u8(saved.bridges.size()).u8(saved.segments.size()).u8(memberTotal(saved)).u8(saved.switches.size());
    writeAll(out, saved.bridges);
    writeAll(out, saved.segments);
    writeAll(out.u8(countable(openLinks).size()), countable(openLinks));
    writeAll(out, saved.switches);
    return out.record(frame).take();
}

std::variant<MapFile, MapFileError> parseMapFile(ByteView bytes) {
    ByteReader in(bytes);
    MapFile file{{in.text(communityWidth), in.u32(), in.u16(), in.record<tagNETADDR>()}};
    const uint16_t version = in.u16();
    // Versions 1000 to 1003 are reported as old, 1004 and 1005 are read, and others, such as 999
    // or 1006, are invalid.
    if (version >= OldestVersion && version < WithoutSwitches)
        return MapFileError::Old;
    std::vector<OpenLink> openLinks;
    if ((version != WithoutSwitches && version != CurrentVersion) || !readBody(in, version, file, openLinks))
        return MapFileError::Invalid;
    // Ports must be dropped before the entries are rebuilt. Since a full list refuses further
    // entries, the order also decides what is kept: first the marks for lost ports, then the real
    // entries, then the marks from the file.
    markOpenLinks(file, dropLoosePorts(file.map.model));
    rebuildEntries(file);
    markOpenLinks(file, openLinks);
    return file;
}

std::string defaultMapFileName(const tagNETADDR& key) {
    // Only the network part of the key enters the name, so keys that differ elsewhere share a file
    // name.
    return toHex(key.network) + ".PLM";
}

}
