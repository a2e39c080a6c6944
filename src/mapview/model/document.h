// A map as the operator works on it: the model with its view, selection, drag and undo state.
#pragma once

#include "mapview/model/map_file.h"
#include "mapview/model/viewport.h"

namespace norvessa::mapview {

enum class ObjectClass : uint8_t { None = 0, Segment = 1, Bridge = 2, Switch = 5 };

struct Selection {
    ObjectClass kind = ObjectClass::None;
    int index = -1;
    bool operator==(const Selection&) const = default;
};

struct Drag {
    Point mouse;
    MapObject outline; ///< The selected object at the place that it is being dragged to.
};

struct tagMAPWINDOW : FlatMap {
    std::string filePath; ///< Empty until the map has been saved or read.
    bool modified = false;
    uint32_t changes =
        0; ///< Counts every change, so that an answer about the map can tell that it is out of date.
    bool moveMode = true;
    bool linkLabels = false;
    Viewport view;
    Selection selection;
    std::optional<Drag> drag;
    MapModel undo; ///< The map before the last removal.

    void changed() {
        modified = true;
        ++changes;
    }
    /// Each is null when something else is selected, or nothing.
    const MapObject* selected() const;
    MapObject* selected();
    const tagSEGMENTREC* selectedSegment() const;
    const tagBRIDGEREC* selectedBridge() const;
    /// False also for an unknown bridge or segment, which can be neither included nor asked anything.
    bool isKnownObjectSelected() const;
    /// A known object with an address to ask: all but a known bridge that has no address.
    bool isAddressableObjectSelected() const;
    /// The farthest scroll positions, in cells: the grid's edge, or beyond it as far as objects lie there,
    /// and never short of the present position. At the limit, the farthest column or row has just left the
    /// window.
    Point scrollLimit() const;
};

void vSetMapDefaults(tagMAPWINDOW& map);
/// Also ends a drag.
void vClearSelection(tagMAPWINDOW& map);
inline void vDiscardUndoSnapshot(tagMAPWINDOW& map) {
    map.undo = {};
}

}
