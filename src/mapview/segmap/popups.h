// The commands that open a PANELKIT popup on the selected object.
#pragma once

#include "mapview/segmap/frame.h"
#include "popups/panelkit/panelkit.h"

namespace norvessa::mapview {

/// False for a command that is none of these.
bool openPopup(const MapFrame& frame, uint16_t command);
void destroyPopups(const MapFrame& frame);

/// AgentKindUnknown when nothing is selected.
AgentKind selectedAgentKind(const tagMAPWINDOW& map);

}
