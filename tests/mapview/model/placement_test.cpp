// Where a build puts what is new: never on another object, and where the placement rules say.
#include "mapview/model/placement_rules.h"
#include "mapview/replies.h"
#include "support/fixture.h"

#include <numeric>
#include <random>
#include <set>

namespace norvessa::test {
namespace {

using namespace mapview;

Point cell(int row, int column) {
    return {18 + 76 * column, 18 + 76 * row};
}

std::vector<ListedSwitch> switches(int count, int first = 0) {
    std::vector<ListedSwitch> made;
    for (int number = first; number < first + count; ++number)
        made.push_back({tagNETADDR::fromIp(0x0A030000 + number)});
    return made;
}

/// Segments 1 to `count`, each hanging from one of the `reach` segments before it.
tagTOPOREPLY randomTree(unsigned seed, int count, int reach) {
    std::mt19937 random(seed);
    return treeOf(count, [&](int segment) {
        return std::max(1, segment - std::uniform_int_distribution(1, reach)(random));
    });
}

/// Every object with a place before the build keeps it; the others are new.
std::set<tagNETADDR> placedBefore(const MapModel& before) {
    std::set<tagNETADDR> placed;
    before.forEachObject([&](const MapObject& object) {
        if (rules::hasPlace(object))
            placed.insert(object.address);
    });
    return placed;
}

/// Checks that every object has a place and that no new one lies on another object.
void expectNoneOnAnother(const MapModel& before, const MapModel& after, const std::string& what) {
    const std::set<tagNETADDR> old = placedBefore(before);
    std::vector<const MapObject*> objects;
    after.forEachObject([&](const MapObject& object) { objects.push_back(&object); });
    int overlaps = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_TRUE(rules::hasPlace(*objects[i])) << what << ": " << objects[i]->address;
        for (size_t j = 0; j < i; ++j)
            if ((!old.contains(objects[i]->address) || !old.contains(objects[j]->address)) &&
                rules::overlap(objects[i]->place, objects[j]->place) && ++overlaps <= 3)
                ADD_FAILURE() << what << ": " << objects[i]->address << " at " << objects[i]->place.x << ","
                              << objects[i]->place.y << " lies on " << objects[j]->address << " at "
                              << objects[j]->place.x << "," << objects[j]->place.y;
    }
}

/// Checks that what the rules place (segments, bridges and switches) is where they place it.
void expectPlacesOfTheRules(const MapModel& before, const MapModel& after, const std::string& what) {
    const std::set<tagNETADDR> old = placedBefore(before);
    MapModel expected = after;
    expected.forEachObject([&](MapObject& object) {
        if (!old.contains(object.address))
            object.place = unplaced;
    });
    rules::Placement(expected).run();
    int mismatches = 0;
    const auto compare = [&](const auto& wanted, const auto& got) {
        for (size_t i = 0; i < wanted.size(); ++i)
            if (rules::hasPlace(wanted[i]) && wanted[i].place != got[i].place && ++mismatches <= 3)
                ADD_FAILURE() << what << ": " << got[i].address << " at " << got[i].place.x << ","
                              << got[i].place.y << ", by the rules at " << wanted[i].place.x << ","
                              << wanted[i].place.y;
    };
    compare(expected.segments, after.segments);
    compare(expected.bridges, after.bridges);
    compare(expected.switches, after.switches);
}

struct Placement : testing::Test {
    void build(const tagTOPOREPLY& reply, std::span<const ListedSwitch> listed = {}) {
        before = model;
        std::ignore = mergeTopology(model, reply, listed);
    }
    tagSEGMENTREC& segment(int number) { return model.segments.at(iFindSegment(model, segmentNo(number))); }

    MapModel model;
    MapModel before;
};

TEST_F(Placement, NoNewObjectIsPutOnAnother) {
    const tagTOPOREPLY withIsland{.bridges = {bridge(1, {1, 2}), bridge(2, {3, 4})}};
    for (const bool dragSwitch : {false, true}) {
        // The rightmost segment is in column 2; the operator drags an object to column 3 of the top row.
        model = {};
        build({.bridges = {bridge(1, {1, 2})}}, switches(1));
        MapObject& dragged = dragSwitch ? static_cast<MapObject&>(model.switches[0]) : model.bridges[0];
        dragged.place = cell(0, 3);
        build(withIsland, switches(1));
        expectNoneOnAnother(before, model,
                            dragSwitch ? "a switch on the top row" : "a bridge on the top row");
        EXPECT_EQ(segment(3).place, cell(0, 4));
    }

    model = {};
    build({}, switches(2));
    build(treeOf(5, [](int segment) { return segment - 1; }));
    expectNoneOnAnother(before, model, "switches before the first segment");

    // A network of one segment comes as a placeholder bridge to a placeholder segment, which the map drops.
    const TopoBridge placeholder{
        .type = BridgePlaceholder,
        .ports = {{.segment = tagNETADDR::fromIp(0)}, {.type = SegmentEthernet, .segment = segmentNo(1)}}};
    model = {};
    build({.bridges = {placeholder}}, switches(1));
    EXPECT_EQ(std::tuple(model.segments.size(), segment(1).place), std::tuple(1u, cell(0, 0)));
    model = {};
    build({}, switches(2));
    build({.bridges = {placeholder}}, switches(2));
    EXPECT_EQ(model.segments.size(), 1u);
    expectNoneOnAnother(before, model, "switches before a lone segment");

    // Every object off the grid's points, so that each covers four cells and the grid is full.
    model = {};
    build(treeOf(255), switches(116));
    int next = 0;
    model.forEachObject([&](MapObject& object) {
        object.place = {cell(0, next % 25 * 2).x + 5, cell(next / 25 * 2, 0).y + 5};
        ++next;
    });
    build(treeOf(255), switches(255));
    expectNoneOnAnother(before, model, "a full grid");

    // The rightmost segment at the far end of what a map file can hold.
    model = {};
    build({.bridges = {bridge(1, {1, 2})}});
    segment(2).place = {INT16_MAX - 40, 18};
    build({.bridges = {bridge(1, {1, 2}), bridge(2, {3}), bridge(3, {4}), bridge(4, {5}), bridge(5, {6})}},
          switches(3));
    expectNoneOnAnother(before, model, "at the end of the top row");
    model.forEachObject([](const MapObject& object) { EXPECT_LE(object.place.x, INT16_MAX); });
}

TEST_F(Placement, SwitchesAndWhatIsNewGoWhereTheRulesPutThem) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        const int count = 2 + static_cast<int>(seed * 53 % 254);
        const std::string what = "tree " + std::to_string(seed) + " of " + std::to_string(count);
        model = {};
        build(randomTree(seed, count, 1 + static_cast<int>(seed % 7)), switches(3));
        expectPlacesOfTheRules(before, model, what);
        expectNoneOnAnother(before, model, what);
    }
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::string what = "arranged map " + std::to_string(seed);
        model = {};
        build(randomTree(seed, 60 + static_cast<int>(seed % 5) * 30, 1 + static_cast<int>(seed % 4)),
              switches(3));
        // Half of the operators keep to the top rows, so that the last rows stay empty.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> across(1, 49 * 76 + 36);
        std::uniform_int_distribution<int> down(1, (seed % 2 ? 14 : 49) * 76 + 36);
        model.forEachObject([&](MapObject& object) { object.place = {across(random), down(random)}; });
        build(randomTree(seed, 255, 1 + static_cast<int>(seed % 4)), switches(6));
        expectPlacesOfTheRules(before, model, what);
        expectNoneOnAnother(before, model, what);
    }
    for (const int count : {128, 200, 255}) {
        std::vector<int> all(count);
        std::iota(all.begin(), all.end(), 1);
        const std::pair<std::string, tagTOPOREPLY> stars[] = {
            {"star of bridges", treeOf(count, [](int) { return 1; })},
            {"star of one bridge", {.bridges = {bridge(1, all)}}},
        };
        for (const auto& [shape, reply] : stars) {
            const std::string what = shape + " to " + std::to_string(count) + " segments";
            model = {};
            build(reply, switches(3));
            expectPlacesOfTheRules(before, model, what);
            expectNoneOnAnother(before, model, what);
        }
    }
}

TEST_F(Placement, AnObjectWithEitherCoordinateUnsetOrOutOfReachGetsAPlace) {
    // No view reaches a place left of or above the map's first cell.
    const Point unreachable[][2] = {
        {{-1000, 300}, {300, -1000}}, {{-500, -500}, {-32768, 18}}, {{18, -1}, {-1, 18}}};
    for (const auto& [first, second] : unreachable) {
        model = {};
        build({.bridges = {bridge(1, {1, 2}), bridge(2, {2, 3})}}, switches(2));
        segment(2).place = first;
        model.bridges[1].place = second;
        model.switches[0].place = first;
        model.switches[1].place = second;
        build({.bridges = {bridge(1, {1, 2}), bridge(2, {2, 3})}}, switches(2));
        model.forEachObject([&](const MapObject& object) {
            EXPECT_TRUE(object.place.x >= 0 && object.place.y >= 0)
                << object.address << " from " << first.x << "," << first.y;
        });
        expectNoneOnAnother(before, model, "unset coordinates");
    }
}

}
}
