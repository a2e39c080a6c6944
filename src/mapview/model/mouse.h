// Selecting and dragging. Points are in logical units.
#pragma once

#include "mapview/model/document.h"

namespace norvessa::mapview {

/// The first segment, else bridge, else switch whose symbol or label holds the point.
Selection iHitTest(const MapModel& model, Point point);

void vBeginDrag(tagMAPWINDOW& map, Point point);
/// Stops the object at the top and left edges; returns where the mouse then has to be.
Point vDragMove(tagMAPWINDOW& map, Point point);
/// Ends the drag; without one, selects or deselects what is hit.
void vButtonUp(tagMAPWINDOW& map, Point point);

}
