// The edit commands, the mouse and the texts of a map.
#include "mapview/model/edit.h"
#include "mapview/model/mouse.h"
#include "mapview/model/texts.h"
#include "mapview/replies.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

using namespace mapview;

/// Segment 1 at (18, 18), with bridge 1 at (94, 94) to a remote end and bridge 2 to segment 2.
struct MapEdit : testing::Test {
    MapEdit() {
        reply.bridges[0].ports[1].type = SegmentRemote;
        build();
    }
    // ASSERT_TRUE returns from its function, which a constructor does not allow, hence this void
    // one. Called again after a change to reply, it merges into the same map as a validation does.
    void build() { ASSERT_TRUE(mergeTopology(map.model, reply, {})); }
    std::pair<int, int> counts() const { return {map.model.bridges.size(), map.model.segments.size()}; }

    tagTOPOREPLY reply{.bridges = {bridge(1, {1, 90}), bridge(2, {1, 2})}};
    tagMAPWINDOW map;
};

TEST_F(MapEdit, RemovingABridgeTakesItsRemoteEndAlongAndUndoHasOneLevel) {
    map.selection = {ObjectClass::Bridge, 0};
    removeSelected(map);
    EXPECT_EQ(counts(), std::pair(1, 2));
    // Removing index 0 moves bridge 2 down to it, so segment 1's entry that leads to segment 2 has
    // to change its index too.
    EXPECT_EQ(map.model.segments[0].entries, (std::vector<tagSEGBRIDGEREC>{{0, segmentNo(2)}}))
        << "renumbered";

    map.selection = {ObjectClass::Segment, 1};
    removeSelected(map);
    EXPECT_EQ(map.model.bridges[0].ports.size(), 1u);
    undoRemove(map);
    // Finds nothing more to bring back: segment 2 has returned with its link, but bridge 1 stays
    // removed.
    undoRemove(map);
    EXPECT_EQ(counts(), std::pair(1, 2));
    EXPECT_EQ(map.model.bridges[0].ports.size(), 2u);
}

TEST_F(MapEdit, RemoveAllRedAlsoRemovesAMissingLinkOfALivingBridge) {
    // Bridge 2 stays in the reply without its port to segment 1, so only that link turns missing.
    reply.bridges[1].ports.erase(reply.bridges[1].ports.begin());
    build();
    removeRedObjects(map);
    EXPECT_EQ(counts(), std::pair(2, 3));
    EXPECT_EQ(map.model.bridges[1].ports.size(), 1u);
    EXPECT_EQ(map.model.segments[0].entries, (std::vector<tagSEGBRIDGEREC>{{0, segmentNo(90)}}));
}

TEST_F(MapEdit, ADragStopsAtTheEdgesWithItsLabel) {
    map.model.bridges[0].labelText = {100, 12};
    vBeginDrag(map, {100, 100});
    // The grip is 6 pixels inside the symbol at (94, 94), and the answer is the corrected pointer:
    // (40, 7) minus 6 puts the symbol at (34, 1). The wider label reaches the left edge first.
    EXPECT_EQ(vDragMove(map, {-300, -300}), (Point{40, 7}));
    vButtonUp(map, {40, 7});
    EXPECT_EQ(map.model.bridges[0].place, (Point{34, 1}));
    EXPECT_EQ(map.model.bridges[0].labelRect().left, 1);
    EXPECT_TRUE(map.modified);
    EXPECT_EQ(iHitTest(map.model, {40, 30}), (Selection{ObjectClass::Segment, 0})) << "segments come first";
}

TEST_F(MapEdit, WithoutMoveModeClicksOnlySelectAndDeselect) {
    map.moveMode = false;
    // Bridge 1 starts at x = 94, but a click on that outermost column misses it and 95 hits. A
    // click on empty ground keeps the selection; a second one on the same symbol clears it.
    const std::pair<Point, ObjectClass> clicks[] = {{{94, 100}, ObjectClass::None},
                                                    {{95, 100}, ObjectClass::Bridge},
                                                    {{900, 900}, ObjectClass::Bridge},
                                                    {{20, 20}, ObjectClass::Segment},
                                                    {{20, 20}, ObjectClass::None}};
    for (const auto& [point, selected] : clicks) {
        vBeginDrag(map, point);
        vDragMove(map, {300, 300});
        vButtonUp(map, point);
        EXPECT_EQ(map.selection.kind, selected);
    }
    EXPECT_FALSE(map.modified);
}

TEST(MapTexts, LabelsAndTheTimeStamp) {
    EXPECT_EQ(labelOf(tagBRIDGEREC{{}, 10}, Medium::Screen), "Bridge: A");
    EXPECT_EQ(labelOf(tagBRIDGEREC{{}, 18}, Medium::Screen), "Brouter");
    tagPORTREC port{{.type = SegmentEthernet,
                     .ring = 0x1B,
                     .attached = segmentNo(1),
                     .slot = 3,
                     .number = 7,
                     .moduleType = 24}};
    EXPECT_THAT(linkLabelLines(port, Medium::Screen), testing::ElementsAre("10.1.0.1", "S3-P7-B"));
    // A ring is named by its number, in three hexadecimal digits, instead of by address and slot.
    port.link.type = SegmentRing4;
    EXPECT_THAT(linkLabelLines(port, Medium::Screen), testing::ElementsAre("R#01Bh"));

    // Hours after noon lose 12, but midnight stays 0 rather than 12.
    for (const auto& [hour, text] :
         {std::pair(13, "1:05:09 PM Monday, January 1"), std::pair(0, "0:05:09 AM Monday, January 1")}) {
        std::tm local{
            .tm_sec = 9, .tm_min = 5, .tm_hour = hour, .tm_mday = 1, .tm_year = 124, .tm_isdst = -1};
        EXPECT_EQ(timeStampText(std::mktime(&local)), text);
    }
}

}
}
