// New, Open, Save and Delete.
#pragma once

#include "mapview/segmap/frame.h"

namespace norvessa::mapview {

/// Replaces the window's map and gives the frame's place as the file has it. Gives nothing, and leaves the
/// window as it was, when the file is of no use or another window shows its network; that one is raised.
std::optional<FramePlace> bReadMapFile(MapFrame& frame, std::string path);

enum class SaveName { Current, Chosen };
/// Whether the map was written.
bool iSaveMap(MapFrame& frame, SaveName name);
/// Asks about a modified map. True only when it has been saved, or the operator does not want it saved.
bool mayDiscardChanges(MapFrame& frame);
/// Before the suite ends: a changed map asks to be saved, and Cancel keeps the suite running.
void askBeforeTheEnd(MapFrame& frame);

void vNewMap(MapFrame& frame);
void bOpenMap(MapFrame& frame);
void iDeleteMapFile(MapFrame& frame);

}
