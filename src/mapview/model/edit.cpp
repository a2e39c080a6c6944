// The commands of the Edit menu.
#include "mapview/model/edit.h"

#include "mapview/model/removal.h"

namespace norvessa::mapview {
namespace {

// Carries out inclusion, removal and undo on a map. Both removals start here, where the whole
// model is copied before it is touched; a new removal overwrites the copy, so undo reaches back
// one step. The selection is cleared because its index may not fit the shortened lists.
void beginRemoval(tagMAPWINDOW& map) {
    map.undo = map.model;
    for (tagSEGMENTREC& segment : map.undo.segments)
        segment.matrixAgent = {};
    map.changed();
    vClearSelection(map);
}

bool bAnySwitchIncluded(const MapModel& model) {
    return std::ranges::any_of(model.switches, &MapObject::included);
}

}

void includeSelected(tagMAPWINDOW& map, IncludeFlag flag) {
    if (MapObject* const object = map.selected()) {
        object->include = flag;
        map.changed();
    }
}

void includeAll(tagMAPWINDOW& map, IncludeFlag flag) {
    const auto set = [flag](MapObject& object) { object.include = flag; };
    if (map.model.bridges.empty() || map.model.segments.empty())
        std::ranges::for_each(map.model.switches, set);
    else
        map.model.forEachObject(set);
    map.changed();
}

bool isAnythingIncluded(const MapModel& model) {
    const auto counts = [](const auto& object) { return object.included() && !object.unknown(); };
    return std::ranges::any_of(model.segments, counts) || std::ranges::any_of(model.bridges, counts) ||
           bAnySwitchIncluded(model);
}

void removeSelected(tagMAPWINDOW& map) {
    // A copy, because beginRemoval clears the selection before the index is used.
    const auto [kind, index] = map.selection;
    if (kind == ObjectClass::None)
        return;
    beginRemoval(map);
    if (kind == ObjectClass::Segment)
        vRemoveSegment(map.model, index);
    else if (kind == ObjectClass::Bridge)
        vRemoveBridge(map.model, index);
    else
        map.model.switches.erase(map.model.switches.begin() + index);
    vCleanUpMap(map.model);
}

void removeRedObjects(tagMAPWINDOW& map) {
    beginRemoval(map);
    removeAllRed(map.model);
}

void undoRemove(tagMAPWINDOW& map) {
    if (map.undo.empty())
        return;
    // Switches that the removal did not touch keep what has happened to them since.
    if (map.undo.switches.size() == map.model.switches.size())
        map.undo.switches = std::move(map.model.switches);
    // Leaves the snapshot empty, so a second undo returns at the check above.
    map.model = std::exchange(map.undo, {});
    vClearSelection(map);
}

}
