// The commands of the Edit menu.
#pragma once

#include "mapview/model/document.h"

namespace norvessa::mapview {

void includeSelected(tagMAPWINDOW& map, IncludeFlag flag);
/// Bridges and segments change only on a map that has both.
void includeAll(tagMAPWINDOW& map, IncludeFlag flag);
/// Whether a save would keep any object that is not an unknown one.
bool isAnythingIncluded(const MapModel& model);

void removeSelected(tagMAPWINDOW& map);
void removeRedObjects(tagMAPWINDOW& map);
void undoRemove(tagMAPWINDOW& map);

}
