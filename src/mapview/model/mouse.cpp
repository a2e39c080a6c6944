// Selecting and dragging.
#include "mapview/model/mouse.h"

namespace norvessa::mapview {
namespace {

// Finds the object under a point and carries a drag from press to release. While a drag lasts,
// only the outline in `map.drag` moves; the release writes its place to the selected object.
Selection findHit(const auto& objects, ObjectClass kind, Point point) {
    const auto found = std::ranges::find_if(objects, [=](const MapObject& object) {
        const auto [x, y] = object.place;
        // The frame of the symbol does not count: at x = 100, columns 101 to 135 hit.
        return Rect{x + 1, y + 1, x + symbolSize, y + symbolSize}.contains(point) ||
               object.labelRect().contains(point);
    });
    return found == objects.end() ? Selection{} : Selection{kind, static_cast<int>(found - objects.begin())};
}

}

Selection iHitTest(const MapModel& model, Point point) {
    for (const Selection hit : {findHit(model.segments, ObjectClass::Segment, point),
                                findHit(model.bridges, ObjectClass::Bridge, point),
                                findHit(model.switches, ObjectClass::Switch, point)})
        if (hit.kind != ObjectClass::None)
            return hit;
    return {};
}

void vBeginDrag(tagMAPWINDOW& map, Point point) {
    const Selection hit = iHitTest(map.model, point);
    if (hit.kind == ObjectClass::None || !map.moveMode)
        return;
    map.selection = hit;
    map.drag = Drag{point, *map.selected()};
}

Point vDragMove(tagMAPWINDOW& map, Point point) {
    if (!map.drag)
        return point;
    auto& [mouse, outline] = *map.drag;
    const int leftmost = std::min(outline.place.x, outline.labelRect().left);
    // Symbol and label both stay at 1 or more: with the symbol at 10 and its label at 4, a move by
    // -20 becomes -3.
    const int dx = std::min(std::max(point.x - mouse.x, 1 - leftmost), farthestPlace - outline.place.x);
    const int dy =
        std::min(std::max(point.y - mouse.y, 1 - outline.place.y), farthestPlace - outline.place.y);
    outline.place = {outline.place.x + dx, outline.place.y + dy};
    // The mouse advances by the limited step, so it keeps its offset from the object.
    mouse = {mouse.x + dx, mouse.y + dy};
    map.changed();
    return mouse;
}

void vButtonUp(tagMAPWINDOW& map, Point point) {
    if (map.drag) {
        map.selected()->place = map.drag->outline.place;
        map.drag.reset();
    } else if (const Selection hit = iHitTest(map.model, point); hit.kind != ObjectClass::None) {
        // A click on the selected object deselects it; one on empty ground changes nothing.
        map.selection = hit == map.selection ? Selection{} : hit;
    }
}

}
