// The menu bar, the objects' pop-up menus with the tools that segmap.ini adds, and what is enabled in them.
#pragma once

#include "mapview/model/document.h"
#include "ui/menu.h"

namespace norvessa::mapview {

/// Where a configured tool is offered.
enum class ToolGroup {
    SwitchConfiguration,
    SegmentViews,
    SegmentTools,
    SegmentApplications,
    BridgeApplications,
    SwitchViews
};

struct ConfiguredTool {
    ToolGroup group;
    std::string key; ///< Of its [Command Line] template.
    std::string text;
};

struct Menus {
    std::vector<ConfiguredTool> tools; ///< By command number, from FirstConfiguredCommand on.

    /// Null for a command that is no configured tool's.
    const ConfiguredTool* toolOf(uint16_t command) const;
};

Menus loadMenus();
/// Also the pop-up menu of the empty area.
std::span<const ui::MenuItem> mainMenu();
/// The pop-up menu of the selected object. Its texts point into `menus`.
std::vector<ui::MenuItem> objectMenu(const Menus& menus, const tagMAPWINDOW& map);

bool isCommandEnabled(const tagMAPWINDOW& map, uint16_t command);
/// Nothing for a command that has no check mark.
std::optional<bool> isCommandChecked(const tagMAPWINDOW& map, uint16_t command);
/// For the submenus at the top of objectMenu.
bool isPopupPositionEnabled(const tagMAPWINDOW& map, int position);

}
