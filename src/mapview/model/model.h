// The map of one flat network: its bridges, segments and switches.
#pragma once

#include "shared/topology.h"

#include <functional>

namespace norvessa::mapview {

/// Logical units: pixels at 1:1.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
};

/// Without its right and bottom edge.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

constexpr Point unplaced{-1000, -1000};
/// Map files keep places in 16 bits.
constexpr int farthestPlace = INT16_MAX;
constexpr int symbolSize = 36;
constexpr int gridCells = 50;
constexpr int gridPitch = 76;
constexpr size_t longestTitle = 25;
constexpr size_t longestObjectName = 64;

/// Only included objects are saved.
enum IncludeFlag : uint8_t { Included = 0, Excluded = 7 };

enum LinkState : uint8_t {
    LinkPresent = 0,
    LinkMissing = 1,
    LinkNew = 2,
    LinkLongMissing = 3, ///< Only inside a build: missing from the reply before this one too.
};

struct MapObject {
    tagNETADDR address;
    std::string name;
    MapStatus status = StatusActive;
    Point place = unplaced; ///< Of the symbol's top left corner.
    IncludeFlag include = Excluded;
    Size labelText; ///< As the view measured it; nothing for an object without a label.

    /// An object whose x or y is negative, as the mark of no place is, lies outside every view, so it is
    /// given a place.
    bool hasPlace() const { return place.x >= 0 && place.y >= 0; }
    bool included() const { return include == Included; }
    bool red() const { return status == StatusCritical || status == StatusTrapRed; }
    Point centre() const { return {place.x + symbolSize / 2, place.y + symbolSize / 2}; }
    Rect labelRect() const;
};

struct tagPORTREC {
    tagTOPOPORT link;
    LinkState state = LinkNew;
    std::string name; ///< Of the attached device, in upper case.
};

struct tagBRIDGEREC : MapObject {
    uint8_t kind = 0;
    MacAddress mac{};
    BridgeType type = BridgeLocal;
    MapStatus reportedStatus = StatusActive;
    std::vector<tagPORTREC> ports;

    /// Something joins the segments, but nobody knows what.
    bool unknown() const { return type == BridgeUnknown && address.empty(); }
};

struct tagMEMBERREC {
    tagNETADDR address;
    MapStatus status = StatusBlack;
};
static_assert(sizeof(tagMEMBERREC) == 12);

/// A way from a segment over a bridge to another segment.
struct tagSEGBRIDGEREC {
    uint8_t bridge = 0;
    tagNETADDR segment;
    bool operator==(const tagSEGBRIDGEREC&) const = default;
};
/// In place of a segment: the bridge has further ports whose segments are not on the map.
constexpr tagNETADDR openLinkMark{FamilyIp, {255, 255, 255, 255}};

struct MatrixAgent {
    tagNETADDR address; ///< Empty while matrix collection is off.
    uint16_t s = 0;
    uint16_t I = 0;
};

struct tagSEGMENTREC : MapObject {
    SegmentType type = SegmentEthernet;
    uint8_t byte13 = 0;
    uint8_t changed = 0;
    std::vector<tagMEMBERREC> members;
    std::vector<tagSEGBRIDGEREC> entries;
    MatrixAgent matrixAgent;

    /// Without an address, or only the far side of a remote link.
    bool unknown() const { return address.empty() || type == SegmentRemote; }
    /// Megabits; 0 for what is no token ring.
    int ringSpeed() const { return type == SegmentRing4 ? 4 : type == SegmentRing16 ? 16 : 0; }
};

struct tagSWITCHREC : MapObject {};

/// A bridge's index is its position. No list holds more than mostMapElements.
struct MapModel {
    std::vector<tagBRIDGEREC> bridges;
    std::vector<tagSEGMENTREC> segments;
    std::vector<tagSWITCHREC> switches;

    /// Switches do not count.
    bool empty() const { return bridges.empty() && segments.empty(); }
    /// True when the symbol of an object with a place would share a pixel with one at `place`.
    bool isSymbolOn(Point place) const;

    /// Segments, then bridges, then switches.
    void forEachObject(auto action) { visit(*this, action); }
    void forEachObject(auto action) const { visit(*this, action); }

private:
    static void visit(auto& model, auto& action) {
        std::ranges::for_each(model.segments, std::ref(action));
        std::ranges::for_each(model.bridges, std::ref(action));
        std::ranges::for_each(model.switches, std::ref(action));
    }
};

/// The first segment with that address, or -1.
int iFindSegment(const MapModel& model, const tagNETADDR& address);

/// False when the list is full.
template <class T>
[[nodiscard]] bool appendCounted(std::vector<T>& list, std::type_identity_t<T> element) {
    if (list.size() >= mostMapElements)
        return false;
    list.push_back(std::move(element));
    return true;
}

}
