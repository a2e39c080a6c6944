// Map files, against bytes written by hand.
#include "mapview/model/map_file.h"
#include "mapview/replies.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

using namespace mapview;

// Before the version come 80 zeros and 4 + 2 + 1 + 4 + 6 bytes, hence 97. The version takes 2
// bytes, the title with its length 4, and three single bytes follow, hence 106 for the member
// total.
constexpr size_t versionOffset = 97;
constexpr size_t memberTotalOffset = 106;

/// Bridge 10.2.0.1 between the segments 10.1.0.1 and 10.1.0.2, with an open link on the first.
Bytes handWritten(bool withSwitch) {
    // Low byte first, these are 0x03ED and 0x03EC. The lower version has neither the switch count
    // nor the switch part, so both strings stay empty for it.
    const std::string version = withSwitch ? "ED03" : "EC03";
    const std::string switchCount = withSwitch ? "01" : "";
    const std::string switchPart = withSwitch ? "01 0A030001 000000000000 02 5377 08 1200 F600 00" : "";
    return ByteWriter()
        .zeros(80)
        .bytes(hex("04030201 0200 01 0A010001 000000000000" + version + "03 4C6162 04 01 02 01" +
                   switchCount +
                   "0A 01 0A020001 000000000000 020304050607 02 02 03 02"
                   "11 02 02 01 0A010001 000000000000 22 0000 01 0A010009 000000000000 05 06 0B 00"
                   "00 04 02 01 0A010002 000000000000 00 2301 00 00000000 000000000000 00 00 00 01"
                   "5E00 5F00 00 02 4272"
                   "01 0A010001 000000000000 02 02 22 01 01 0A010009 000000000000 02 1200 1300 00 01 01 41"
                   "01 0A010002 000000000000 04 05 00 00 18FC 18FC 00 00 00"
                   "01 00 01 0A010001 000000000000" +
                   switchPart + "F6FF 3200 2003 5802"))
        .take();
}

MapFile parsed(ByteView bytes) {
    // std::get throws when the parser answered with an error, so a refused file fails the test
    // here.
    return std::get<MapFile>(parseMapFile(bytes));
}

TEST(MapFile, BothVersionsAreRead) {
    for (const bool withSwitch : {true, false}) {
        const auto [map, frame, complete] = parsed(handWritten(withSwitch));
        EXPECT_EQ(std::tuple(map.timeStamp, map.media, map.key, map.title),
                  std::tuple(0x01020304u, 2, segmentNo(1), "Lab"));
        EXPECT_EQ(std::tuple(frame.left, frame.top, frame.width, frame.height),
                  std::tuple(-10, 50, 800, 600));
        const tagBRIDGEREC& bridge = map.model.bridges.at(0);
        EXPECT_EQ(std::tuple(bridge.kind, bridge.status, bridge.reportedStatus, bridge.place, bridge.name),
                  std::tuple(10, StatusActive, StatusStandby, Point{94, 95}, "Br"));
        EXPECT_EQ(std::tuple(+bridge.ports.at(1).link.ring, bridge.ports[1].state),
                  std::tuple(0x123, LinkMissing));
        const tagSEGMENTREC& first = map.model.segments.at(0);
        EXPECT_EQ(std::tuple(first.members.at(0).address, first.changed, first.name),
                  std::tuple(segmentNo(9), 1, "A"));
        // The open link has no segment at its far end; its entry carries the all-ones address as a
        // mark.
        EXPECT_EQ(first.entries,
                  (std::vector<tagSEGBRIDGEREC>{{0, segmentNo(2)}, {0, address("255.255.255.255")}}));
        // Its stored coordinates, 18 FC each, are -1000 as signed 16-bit numbers, which counts as
        // no place.
        EXPECT_FALSE(map.model.segments.at(1).hasPlace());
        ASSERT_EQ(map.model.switches.size(), withSwitch);
        for (const tagSWITCHREC& object : map.model.switches)
            EXPECT_EQ(std::tuple(object.name, object.status, object.place),
                      std::tuple("Sw", StatusTrapRed, Point{18, 246}));
    }
}

TEST(MapFile, AWrittenFileHasTheHandWrittenBytesAndNoCommunity) {
    Bytes stored = handWritten(true);
    // Text after the frame is read as the community, but writing leaves it out. The switch added
    // below was not marked as included, so it is left out too.
    ByteWriter(stored).terminatedText("secret");
    MapFile file = parsed(stored);
    EXPECT_EQ(file.map.community, "secret");
    file.map.model.switches.push_back({{bridgeNo(7), "excluded"}});
    EXPECT_EQ(encodeMapFile(file.map, file.frame), handWritten(true));
}

TEST(MapFile, AMemberTotalOfAnotherInstallationIsTakenAsGiven) {
    for (const char* total : {"00", "02", "FF"}) {
        Bytes other = handWritten(true);
        ByteWriter(other, memberTotalOffset).bytes(hex(total));
        const auto read = parseMapFile(other);
        ASSERT_TRUE(std::holds_alternative<MapFile>(read)) << total;
        const MapFile& file = std::get<MapFile>(read);
        // The total read is not held against the single member in the file, and writing counts
        // anew, so the byte comes out as 01 again.
        EXPECT_EQ(encodeMapFile(file.map, file.frame), handWritten(true)) << total;
    }
}

TEST(MapFile, AnExcludedSegmentLeavesAnOpenLinkOnTheRightBridge) {
    TopoBridge unknown = bridge(0, {3, 4});
    unknown.address = {};
    unknown.type = BridgeUnknown;
    FlatMap map;
    ASSERT_TRUE(mergeTopology(map.model, {.bridges = {unknown, bridge(1, {1, 2}), bridge(2, {2, 3})}}, {}));
    map.model.forEachObject([](MapObject& object) {
        object.include =
            object.address == segmentNo(3) || object.address == segmentNo(4) ? Excluded : Included;
    });
    // Leaving out the unknown bridge moves the other two from indexes 1 and 2 to 0 and 1, and the
    // open link has to name the new index. The second save shows that an open link read from a
    // file is written again as well.
    for (int save = 0; save < 2; ++save) {
        map = parsed(encodeMapFile(map, {})).map;
        ASSERT_EQ(map.model.bridges.size(), 2u) << "the unknown bridge joins nothing that is saved";
        EXPECT_EQ(map.model.bridges[1].ports.size(), 1u);
        EXPECT_THAT(map.model.segments.at(iFindSegment(map.model, segmentNo(2))).entries,
                    testing::UnorderedElementsAre(tagSEGBRIDGEREC{0, segmentNo(1)},
                                                  tagSEGBRIDGEREC{1, openLinkMark}));
    }
}

TEST(MapFile, OldTruncatedAndInconsistentFilesAreRefused) {
    const Bytes good = handWritten(false);
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_EQ(std::get<MapFileError>(parseMapFile(ByteView(good).first(size))), MapFileError::Invalid)
            << size;
    // The file ends with 8 bytes of frame, and the open link before it takes 12: the bridge index
    // and 1 + 4 + 6 bytes of address. A switch part would lie in between, hence the version
    // without one. Index 01 would name a second bridge, but the file has just one.
    const size_t openLinkBridge = good.size() - 8 - 12;
    const std::tuple<size_t, const char*, MapFileError> damages[] = {
        {versionOffset, "EB03", MapFileError::Old},
        {versionOffset, "E803", MapFileError::Old},
        {versionOffset, "0200", MapFileError::Invalid},
        {versionOffset, "EE03", MapFileError::Invalid},
        {openLinkBridge, "01", MapFileError::Invalid}};
    for (const auto& [offset, bytes, error] : damages) {
        Bytes damaged = good;
        ByteWriter(damaged, offset).bytes(hex(bytes));
        EXPECT_EQ(std::get<MapFileError>(parseMapFile(damaged)), error) << offset << " " << bytes;
    }
}

}
}
