// A map as the operator works on it.
#include "mapview/model/document.h"

#include "mapview/model/placement.h"

namespace norvessa::mapview {

// Answers what is selected on a map, what may be done with it and how far the view can scroll. The
// selection is a kind and an index into that kind's list, which the accessors use unchecked, so it
// must be cleared before elements are removed. The pointers they return last only until that list
// changes.
const tagSEGMENTREC* tagMAPWINDOW::selectedSegment() const {
    return selection.kind == ObjectClass::Segment ? &model.segments[selection.index] : nullptr;
}

const tagBRIDGEREC* tagMAPWINDOW::selectedBridge() const {
    return selection.kind == ObjectClass::Bridge ? &model.bridges[selection.index] : nullptr;
}

const MapObject* tagMAPWINDOW::selected() const {
    switch (selection.kind) {
    case ObjectClass::Segment: return selectedSegment();
    case ObjectClass::Bridge: return selectedBridge();
    case ObjectClass::Switch: return &model.switches[selection.index];
    default: return nullptr;
    }
}

MapObject* tagMAPWINDOW::selected() {
    return const_cast<MapObject*>(std::as_const(*this).selected());
}

bool tagMAPWINDOW::isKnownObjectSelected() const {
    return selected() && !(selectedSegment() && selectedSegment()->unknown()) &&
           !(selectedBridge() && selectedBridge()->unknown());
}

bool tagMAPWINDOW::isAddressableObjectSelected() const {
    return isKnownObjectSelected() && !selected()->address.empty();
}

Point tagMAPWINDOW::scrollLimit() const {
    Point limit{std::max(gridCells, view.scroll.x), std::max(gridCells, view.scroll.y)};
    model.forEachObject([&](const MapObject& object) {
        if (object.hasPlace()) {
            // Counts cells from the first place: an object two pitches to the right of it gives a
            // limit of 3, one past its own column.
            limit.x = std::max(limit.x, (object.place.x - firstPlace.x) / gridPitch + 1);
            limit.y = std::max(limit.y, (object.place.y - firstPlace.y) / gridPitch + 1);
        }
    });
    return limit;
}

void vSetMapDefaults(tagMAPWINDOW& map) {
    // Resets the whole view except the client size, which belongs to the window.
    map.view = {.client = map.view.client};
    map.moveMode = true;
    map.modified = false;
    vClearSelection(map);
}

void vClearSelection(tagMAPWINDOW& map) {
    map.selection = {};
    map.drag.reset();
}

}
