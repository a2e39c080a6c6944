// Merging replies into a map, placing what is new, and the colours that result.
#include "mapview/model/placement.h"
#include "mapview/model/status.h"
#include "mapview/replies.h"
#include "services/layoutq/reply_block.h"
#include "support/fixture.h"

#include <random>
#include <set>

namespace norvessa::test {
namespace {

using namespace mapview;

// Rows run down and columns across, so the row sets y and the column sets x: cell(2, 1) is the
// point (94, 170).
Point cell(int row, int column) {
    return {18 + 76 * column, 18 + 76 * row};
}

size_t unplacedObjects(const MapModel& model) {
    size_t count = 0;
    model.forEachObject([&](const MapObject& object) { count += !object.hasPlace(); });
    return count;
}

/// For segments 2 to 255, a parent that comes before each.
std::vector<int> randomParents(unsigned seed) {
    std::mt19937 random(seed);
    // The index is the segment number, so slots 0 and 1 stay 0. A parent between 1 and segment - 1
    // rules out loops and makes the first n segments a tree of their own, so the validation test
    // can grow a map from 120 to 255.
    std::vector<int> parents(256);
    for (int segment = 2; segment < 256; ++segment)
        parents[segment] = std::uniform_int_distribution(1, segment - 1)(random);
    return parents;
}

// The model lives through a test, so a second merge acts as a validation of the first one's map.
// Tests that need a fresh build assign an empty model.
struct MapBuild : testing::Test {
    bool merge(std::vector<TopoBridge> bridges, std::vector<TopoSegment> segments = {},
               std::vector<tagNETADDR> switches = {}) {
        std::vector<ListedSwitch> listed;
        for (const tagNETADDR& address : switches)
            listed.push_back({address});
        return mergeTopology(model, {.bridges = bridges, .segments = segments}, listed);
    }
    // Looked up by address, since the index can differ from the number. A negative index turns
    // into a huge size, so at() throws. A merge that adds segments may invalidate the reference.
    tagSEGMENTREC& segment(int number) { return model.segments.at(iFindSegment(model, segmentNo(number))); }

    MapModel model;
};

TEST_F(MapBuild, AFirstBuildSpreadsOutFromTheBestConnectedSegment) {
    ASSERT_TRUE(merge({bridge(1, {2, 1}), bridge(2, {1, 3}), bridge(3, {1, 4}), bridge(4, {1, 5})}, {},
                      {address("10.3.0.1"), address("10.3.0.2")}));
    // Segment 1 is on four bridges and the others on one each, so it takes the corner. With no
    // room to the left or above, segment 2 goes diagonally, 3 to the right and 4 below; 5 finds
    // these taken and moves out to (2, 4), with its bridge halfway at (1, 2).
    const std::vector<Point> segments{cell(0, 0), cell(2, 2), cell(0, 2), cell(2, 0), cell(2, 4)};
    const std::vector<Point> bridges{cell(1, 1), cell(0, 1), cell(1, 0), cell(1, 2)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(segment(i + 1).place, segments[i]) << "segment " << i + 1;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model.bridges[i].place, bridges[i]) << "bridge " << i + 1;
    EXPECT_EQ(model.switches[1].place, cell(3, 1)) << "switches go below everything else";
    model.forEachObject([](const MapObject& object) { EXPECT_FALSE(object.included()); });
}

TEST_F(MapBuild, WhatIsNewGoesBetweenOrBeyondWhatHasAPlace) {
    // A bridge goes between its segments: from (5, 5) to (5, 1) it gets (5, 4), and with no cell
    // between them it goes beside the first, to (6, 6). A segment goes on past its bridge, but not
    // into row 0, so a bridge at (1, 5) leaves it at (2, 6).
    const struct {
        Point from, bridge, segment, expected;
    } cases[] = {
        {cell(5, 5), unplaced, cell(5, 1), cell(5, 4)}, {cell(5, 5), unplaced, cell(9, 5), cell(6, 5)},
        {cell(5, 5), unplaced, cell(2, 8), cell(4, 6)}, {cell(5, 5), unplaced, cell(7, 9), cell(5, 6)},
        {cell(5, 5), unplaced, cell(5, 6), cell(6, 6)}, {cell(5, 5), cell(5, 7), unplaced, cell(5, 8)},
        {cell(5, 5), cell(3, 4), unplaced, cell(2, 3)}, {cell(5, 5), cell(1, 5), unplaced, cell(2, 6)},
        {cell(5, 5), {560, 398}, unplaced, cell(5, 9)}, // Off the grid's points, it covers two cells.
    };
    for (const auto& [from, bridgePlace, segmentPlace, expected] : cases) {
        model = {};
        // The merge places all three objects, but the lines below overwrite each place, so
        // vPlaceObjects finds the case's two places and one gap.
        merge({bridge(1, {1, 2})});
        segment(1).place = from;
        // For the last case, x = 560 is 7 columns and 10 pixels past the origin. The symbol
        // reaches into column 8, and the first free column beyond it is 9.
        model.bridges[0].place = bridgePlace;
        segment(2).place = segmentPlace;
        vPlaceObjects(model);
        EXPECT_EQ(bridgePlace == unplaced ? model.bridges[0].place : segment(2).place, expected);
    }
}

TEST_F(MapBuild, IslandsAndWhatFindsNoCellGoOnTheTopRow) {
    merge({bridge(1, {1, 2}), bridge(2, {3, 4})});
    EXPECT_EQ(segment(3).place, cell(0, 3));

    std::vector<TopoBridge> star;
    for (int number = 2; number <= 200; ++number)
        star.push_back(bridge(number, {1, number}));
    model = {};
    merge(star);
    // The cells searched around segment 1 run out before 199 pairs are placed. What is left lines
    // up on the top row, which goes on past column 49, the last of the grid.
    EXPECT_EQ(segment(200).place.y, 18);
    EXPECT_GT(segment(200).place.x, cell(0, 49).x);
}

TEST_F(MapBuild, EveryObjectOfTreesUpTo255SegmentsGetsAPlace) {
    const std::pair<const char*, std::function<int(int)>> shapes[] = {
        {"chain", [](int segment) { return segment - 1; }},
        {"star", [](int) { return 1; }},
        {"binary tree", [](int segment) { return segment / 2; }},
    };
    for (const auto& [shape, parentOf] : shapes)
        for (const int count : {2, 100, 200, 255}) {
            model = {};
            ASSERT_TRUE(mergeTopology(model, treeOf(count, parentOf), {}));
            EXPECT_EQ(unplacedObjects(model), 0u) << shape << " of " << count;
        }
    for (unsigned seed = 1; seed <= 100; ++seed) {
        const std::vector<int> parents = randomParents(seed);
        // Since 37 and 254 share no factor, the hundred seeds give a hundred different sizes from
        // 2 to 255; seed 1 makes 39.
        const int count = 2 + static_cast<int>(seed * 37 % 254);
        model = {};
        ASSERT_TRUE(mergeTopology(model, treeOf(count, [&](int segment) { return parents[segment]; }), {}));
        EXPECT_EQ(unplacedObjects(model), 0u) << "random tree " << seed << " of " << count;
    }

    // Segment 2 has the most bridge entries, to 4, 5 and 1 in the order of the segments.
    model = {};
    ASSERT_TRUE(mergeTopology(model, treeOf(255), {}));
    const std::pair<int, Point> segments[] = {
        {2, cell(0, 0)}, {4, cell(2, 2)}, {5, cell(0, 2)}, {1, cell(2, 0)}};
    for (const auto& [number, place] : segments)
        EXPECT_EQ(segment(number).place, place) << "segment " << number;
    EXPECT_EQ(std::tuple(model.bridges[0].place, model.bridges[2].place, model.bridges[3].place),
              std::tuple(cell(1, 0), cell(1, 1), cell(0, 1)));

    model = {};
    merge({bridge(1, {1, 2}), bridge(2, {2})});
    EXPECT_EQ(model.bridges[1].place, cell(0, 1)) << "a bridge of one port, which no segment leads to";
}

TEST_F(MapBuild, AValidationPlacesWhatIsNewAroundAnArrangedMap) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::vector<int> parents = randomParents(seed);
        const auto parentOf = [&](int segment) { return parents[segment]; };
        model = {};
        ASSERT_TRUE(mergeTopology(model, treeOf(120, parentOf), {}));
        std::mt19937 random(seed);
        // From 18 pixels before the first grid point to 18 past the last one at 3742. Symbols can
        // lie between grid points, cover several cells or overlap.
        std::uniform_int_distribution<int> anywhere(0, 49 * 76 + 36);
        model.forEachObject([&](MapObject& object) { object.place = {anywhere(random), anywhere(random)}; });
        const MapModel arranged = model;
        ASSERT_TRUE(mergeTopology(model, treeOf(255, parentOf), {}));
        EXPECT_EQ(unplacedObjects(model), 0u) << "seed " << seed;
        // Old bridges are compared by index, with new ones expected behind them. Segments are
        // looked up by address, because new connections may change their order.
        for (size_t i = 0; i < arranged.bridges.size(); ++i)
            EXPECT_EQ(model.bridges[i].place, arranged.bridges[i].place);
        for (const tagSEGMENTREC& old : arranged.segments)
            EXPECT_EQ(model.segments[iFindSegment(model, old.address)].place, old.place);
    }
}

TEST_F(MapBuild, EverySwitchGetsACellOfItsOwnBelowEverythingElseOrWhereOneIsFree) {
    const auto switches = [](int count) {
        std::vector<tagNETADDR> made;
        for (int number = 0; number < count; ++number)
            made.push_back(tagNETADDR::fromIp(0x0A030000 + number));
        return made;
    };
    const auto expectCellsOfTheirOwn = [&](const std::string& what) {
        std::set<std::pair<int, int>> taken;
        model.forEachObject([&](const MapObject& object) { taken.emplace(object.place.x, object.place.y); });
        EXPECT_EQ(unplacedObjects(model), 0u) << what;
        // The set merges equal places, so its size matches only when no two objects share one. The
        // loop below checks that switches stand on grid points inside the 50 rows and columns.
        EXPECT_EQ(taken.size(), model.segments.size() + model.bridges.size() + model.switches.size()) << what;
        for (const tagSWITCHREC& object : model.switches)
            EXPECT_TRUE((object.place.x - 18) % 76 == 0 && (object.place.y - 18) % 76 == 0 &&
                        object.place.x < cell(0, 50).x && object.place.y < cell(50, 0).y)
                << what;
    };

    merge({bridge(1, {1, 2})});
    segment(2).place = cell(49, 3);
    merge({bridge(1, {1, 2})}, {}, switches(2));
    expectCellsOfTheirOwn("with the last row taken");

    // A chain runs down the diagonal to row 44; rows 45 to 49 hold 250 switches.
    model = {};
    merge(treeOf(24, [](int segment) { return segment - 1; }).bridges, {}, switches(255));
    // Filled from the left, row after row, the 250 cells end at (49, 49). Switches 250 to 254 must
    // find gaps among the chain's rows.
    EXPECT_EQ(std::tuple(model.switches[0].place, model.switches[249].place),
              std::tuple(cell(45, 0), cell(49, 49)));
    expectCellsOfTheirOwn("more switches than the empty rows hold");

    // Trees whose branches are short run down to the last row.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        model = {};
        merge(treeOf(255,
                     [&](int segment) {
                         return std::max(1, segment - std::uniform_int_distribution(1, 3)(random));
                     })
                  .bridges,
              {}, switches(3));
        expectCellsOfTheirOwn("short branches, seed " + std::to_string(seed));
    }
}

TEST_F(MapBuild, ANewBestConnectedSegmentDoesNotHideWhatIsInTheCorner) {
    merge({bridge(1, {1, 2})});
    // Segment 3 now has three bridges, the most of all, and would take (0, 0) as the first in
    // order. Segment 1 already stands there, so segment 3 goes to the top row, right of segment 2
    // in column 2.
    merge({bridge(1, {1, 2}), bridge(2, {3, 2}), bridge(3, {3, 4}), bridge(4, {3, 5})});
    EXPECT_EQ(segment(1).place, cell(0, 0));
    EXPECT_EQ(segment(3).place, cell(0, 3));
    model.forEachObject([](const MapObject& object) { EXPECT_TRUE(object.hasPlace()); });
}

TEST_F(MapBuild, AValidationMarksWhatWentAndCameAndKeepsTheOperatorsWork) {
    merge({bridge(1, {1, 2}), bridge(2, {1, 3})}, {{segmentNo(3), {segmentNo(3)}}}, {address("10.3.0.1")});
    segment(2).place = {700, 301};
    segment(2).include = Included;
    // The same reply is merged twice: missing objects must stay marked, while a link counts as new
    // for one merge only.
    for (int round = 0; round < 2; ++round) {
        merge({bridge(1, {1, 2, 4})});
        EXPECT_EQ(segment(2).place, (Point{700, 301}));
        EXPECT_TRUE(segment(2).included() && !segment(2).red() && segment(4).hasPlace());
        EXPECT_EQ(model.bridges[0].ports[1].state, LinkPresent);
        EXPECT_EQ(model.bridges[0].ports[2].state, round == 0 ? LinkNew : LinkPresent);
        EXPECT_EQ(model.bridges[1].ports[0].state, LinkMissing);
        EXPECT_TRUE(model.bridges[1].red() && model.switches[0].red());
        EXPECT_EQ(segment(3).members.at(0).status, StatusCritical);
        EXPECT_EQ(overallStatus(model), StatusFaultBelow);
    }
    merge({});
    EXPECT_EQ(overallStatus(model), StatusCritical);
}

TEST_F(MapBuild, ABridgeWithoutAddressIsKnownByItsPortsEvenWhenItsRemoteEndIsRenumbered) {
    const auto remote = [](int far) {
        TopoBridge made = bridge(0, {1, far});
        // Without an address the ports identify the bridge, and the far segment of a remote port
        // does not count. So 90 turning into 91 renames the segment, keeps its place and corrects
        // segment 1's entry, with no third segment added.
        made.address = {};
        made.ports[1].type = SegmentRemote;
        return made;
    };
    merge({remote(90)});
    segment(90).place = {500, 500};
    merge({remote(91)});
    EXPECT_EQ(model.bridges.size(), 1u);
    EXPECT_EQ(model.segments.size(), 2u);
    EXPECT_EQ(segment(91).place, (Point{500, 500}));
    EXPECT_EQ(segment(1).entries.at(0).segment, segmentNo(91));
}

TEST_F(MapBuild, NoListGrowsBeyond255) {
    ASSERT_TRUE(mergeTopology(model, treeOf(255), {}));
    // A tree of 255 segments has 254 bridges, so this one just fits.
    EXPECT_TRUE(merge({bridge(1000, {1, 2})}));
    EXPECT_FALSE(merge({bridge(1001, {1, 2})})) << "a 256th bridge";
    EXPECT_FALSE(merge({bridge(2, {1, 2, 256})})) << "a 256th segment";
    EXPECT_EQ(model.bridges.size() + model.segments.size(), 510u);

    model = {};
    // Each of the 17 ports leads to the 16 others, which makes 272 entries; 255 of them are kept.
    EXPECT_FALSE(merge({bridge(1, std::vector(17, 1))})) << "17 times 16 bridge entries";
    EXPECT_EQ(segment(1).entries.size(), 255u);

    std::vector<tagNETADDR> switches;
    for (int number = 0; number < 256; ++number)
        switches.push_back(bridgeNo(number));
    EXPECT_FALSE(merge({}, {}, switches));
    EXPECT_EQ(model.switches.size(), 255u);
}

TEST_F(MapBuild, TrapsColourMembersBeforeBridgesBeforeSwitches) {
    TopoBridge standby = bridge(2, {1, 2});
    standby.status = StatusStandby;
    const tagNETADDR lone = address("10.3.0.1");
    merge({bridge(1, {1, 2}), standby}, {{segmentNo(1), {segmentNo(1), bridgeNo(1)}}}, {bridgeNo(2), lone});
    const struct {
        tagNETADDR device;
        TrapColour colour;
        // Refers into the model's lists, which holds because no merge runs until the loop is over.
        const MapObject& object;
        MapStatus expected;
    } steps[] = {{bridgeNo(1), TrapColour::Red, segment(1), StatusFaultBelow},
                 {bridgeNo(1), TrapColour::Red, model.bridges[0], StatusActive},
                 {segmentNo(1), TrapColour::Red, segment(1), StatusTrapRed},
                 {bridgeNo(2), TrapColour::Red, model.bridges[1], StatusTrapRed},
                 {bridgeNo(2), TrapColour::Red, model.switches[0], StatusActive},
                 {bridgeNo(2), TrapColour::Green, model.bridges[1], StatusStandby},
                 {lone, TrapColour::Red, model.switches[1], StatusTrapRed}};
    // The steps build on each other. Bridge 1 is a member of segment 1, so its trap marks the
    // segment and leaves the bridge active. Bridge 2 is also listed as a switch, and the bridge
    // takes the trap; green restores its reported standby.
    for (const auto& [device, colour, object, expected] : steps) {
        vApplyTrapColour(model, device, colour);
        EXPECT_EQ(object.status, expected) << device;
    }
    merge({});
    vApplyTrapColour(model, segmentNo(1), TrapColour::Green);
    EXPECT_EQ(segment(1).status, StatusCritical) << "only a reply brings a missing segment back";
}

TEST(TopologyReply, HasTheAgreedBytesAndIsNeverReadPastItsEnd) {
    const Bytes block =
        ByteWriter()
            .zeros(288)
            .bytes(hex("04030201 0300 01 01"
                       "0A 01 0A000009 000000000000 020000000009 03 03 01"
                       "11 04 02 01 0A000001 000000000000 22 2301 01 0A000002 000000000000 05 06 0B"
                       "00 01 01 0A000001 000000000000 01 01 0A000002 000000000000"))
            .take();
    // Numbers are stored low byte first: 04 03 02 01 is the time stamp 0x01020304 and 23 01 the
    // ring 0x123. The address 0A000002 reads in order as 10.0.0.2.
    const tagTOPOREPLY reply = parseTopologyReply(block).value();
    const tagTOPOPORT port = reply.bridges.at(0).ports.at(0);
    EXPECT_EQ(std::tuple(reply.timeStamp, reply.media, reply.status),
              std::tuple(0x01020304u, 3, TopologyChanged));
    EXPECT_EQ(std::tuple(port.type, +port.ring, port.slot, port.moduleType),
              std::tuple(SegmentRing16, 0x123, 5, 11));
    EXPECT_EQ(reply.segments.at(0).members, std::vector{address("10.0.0.2")});
    EXPECT_EQ(encodeTopologyReply(reply), block);
    for (size_t size = 0; size < block.size(); ++size)
        EXPECT_FALSE(parseTopologyReply(ByteView(block).first(size))) << size;

    // 300 segments need 299 bridges; the reply carries 255, and its status tells that it is not
    // whole.
    const tagTOPOREPLY cut = parseTopologyReply(encodeTopologyReply(treeOf(300))).value();
    EXPECT_EQ(std::tuple(cut.bridges.size(), cut.status), std::tuple(255u, TopologyAbnormal));
}

}
}
