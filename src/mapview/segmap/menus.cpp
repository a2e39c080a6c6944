// The menus as tables, and the rules that enable their items.
#include "mapview/segmap/menus.h"

#include "mapview/segmap/numbers.h"
#include "platform/ini.h"

namespace norvessa::mapview {
namespace {

using ui::MenuItem;

// clang-format off
constexpr MenuItem frameMenu[] = {
    {0, 0, "&Map"},
        {1, CmdNew, "&New"}, {1},
        {1, CmdOpen, "&Open..."}, {1, CmdSave, "&Save"}, {1, CmdSaveAs, "Save &As..."},
        {1, CmdDelete, "&Delete..."}, {1},
        {1, CmdZoom, "&Zoom..."}, {1},
        {1, CmdPrint, "&Print"}, {1, CmdPrinterSetup, "Printer Set&Up..."}, {1},
        {1, CmdSymbolLegend, "Symbol &Legend..."}, {1, CmdColourLegend, "&Color Legend..."},
    {0, 0, "&Edit"},
        {1, CmdMove, "&Move"}, {1, CmdLinkLabel, "&Link Label"}, {1},
        {1, CmdInclude, "&Include"}, {1, CmdIncludeAll, "Include &All"}, {1},
        {1, CmdExclude, "&Exclude"}, {1, CmdExcludeAll, "E&xclude All"}, {1},
        {1, CmdUndoRemove, "&Undo Remove"}, {1, CmdRemove, "&Remove"},
        {1, CmdRemoveAllRed, "Remo&ve All Red"},
    {0, 0, "&Configuration"},
        {1, CmdDescribeNetwork, "&Describe..."}, {1, CmdValidate, "&Validate"},
};

// For a segment whose ringSpeed() is not 0. The first number of a row is its depth, and a titled
// row with command 0 heads the deeper rows after it: "&Diagnostics" at depth 1 holds the three
// rows at depth 2.
constexpr MenuItem ringMenu[] = {
    {0, 0, "&Fault"},
        {1, CmdStatus, "&Status"},
        {1, 0, "&Diagnostics"},
            {2, CmdDiagnostics, "&Diagnostics"}, {2, CmdIsolating, "&Isolating"},
            {2, CmdNonIsolating, "&Non-Isolating"},
    {0, 0, "&Configuration"},
        {1, CmdRingProfile, "Show &Profile"}, {1, CmdDescribe, "&Describe..."},
        {1, CmdIdentify, "&Identify..."},
    {0, 0, "&Performance"},
        {1, CmdActivity, "&Activity"}, {1, CmdRecorder, "&Recorder"},
};

// For a segment whose ringSpeed() is 0. Configuration has to stay the second heading at depth 0,
// here and in ringMenu, because segmentConfigurationPosition counts from 0 and is 1.
constexpr MenuItem segmentMenu[] = {
    {0, 0, "&Fault"},
        {1, CmdDiagnostics, "&Diagnostics"},
    {0, 0, "&Configuration"},
        {1, CmdDescribe, "&Describe..."}, {1, CmdIdentify, "&Identify..."},
    {0, 0, "&Performance"},
        {1, CmdActivity, "&Activity"}, {1, CmdRecorder, "&Recorder"},
        {1, CmdProtocols, "&Protocol Distribution"}, {1, CmdFrameSizes, "&Frame Size Distribution"},
        {1, CmdMacFrame, "MAC Frame"},
};

// These rows are commands at depth 0, not submenus, so isCommandEnabled alone decides on them and
// isPopupPositionEnabled is not asked.
constexpr MenuItem bridgeMenu[] = {{0, CmdDescribe, "&Describe..."}, {0, CmdIdentify, "&Identify..."}};

// Configuration has to stay the last submenu: the tools of SwitchConfiguration have no title of
// their own and are appended beneath it.
constexpr MenuItem switchMenu[] = {
    {0, 0, "&Fault"},
        {1, CmdStatus, "&Status"}, {1, CmdPortSummary, "&Port Summary"}, {1, CmdErrorLog, "&Error Log"},
    {0, 0, "&Configuration"},
        {1, CmdSwitchProfile, "&Show Profile"}, {1, CmdDescribe, "&Describe..."},
        {1, CmdResetHistory, "&Reset History"}, {1, CmdShowDomains, "Show Do&mains"},
};
// clang-format on

constexpr int segmentConfigurationPosition = 1;

/// In the order that gives the command numbers.
constexpr std::pair<std::string_view, ToolGroup> sections[] = {
    {"Zell-Configuration", ToolGroup::SwitchConfiguration},
    {"&Views", ToolGroup::SegmentViews},
    {"&Tools", ToolGroup::SegmentTools},
    {"&Applications", ToolGroup::SegmentApplications},
    {"SegApplications", ToolGroup::SegmentApplications},
    {"BridgeApps", ToolGroup::BridgeApplications},
    {"&Applications", ToolGroup::BridgeApplications},
    {"Zell-Views", ToolGroup::SwitchViews}};

// A place in the pop-up menu of one kind of object where the tools of one group appear.
struct ToolMenu {
    ObjectClass kind;
    ToolGroup group;
    std::string_view title; ///< Empty: the tools extend the last submenu.
};
// objectMenu appends in this order. SwitchConfiguration has to come before SwitchViews, or its
// untitled tools would land in the Views submenu.
constexpr ToolMenu toolMenus[] = {{ObjectClass::Segment, ToolGroup::SegmentViews, "&Views"},
                                  {ObjectClass::Segment, ToolGroup::SegmentTools, "&Tools"},
                                  {ObjectClass::Segment, ToolGroup::SegmentApplications, "&Applications"},
                                  {ObjectClass::Bridge, ToolGroup::BridgeApplications, "&Applications"},
                                  {ObjectClass::Switch, ToolGroup::SwitchConfiguration, ""},
                                  {ObjectClass::Switch, ToolGroup::SwitchViews, "&Views"}};

constexpr size_t roomForKeys = 255; ///< Of one section, each with a terminator.
constexpr size_t longestToolText = 63;

// The switch menu is what remains when neither a segment nor a bridge is selected, so callers
// select an object first.
std::span<const MenuItem> fixedItems(const tagMAPWINDOW& map) {
    if (const tagSEGMENTREC* const segment = map.selectedSegment())
        return segment->ringSpeed() != 0 ? std::span<const MenuItem>(ringMenu) : segmentMenu;
    return map.selectedBridge() ? std::span<const MenuItem>(bridgeMenu) : switchMenu;
}

// A switch needs only an address, whatever its status. Segments and bridges must also be active or
// have a fault below, and standby is enough for a bridge alone. The first test also comes before
// selected() is dereferenced.
bool areToolsOn(const tagMAPWINDOW& map) {
    if (!map.isAddressableObjectSelected())
        return false;
    const MapStatus status = map.selected()->status;
    return map.selection.kind == ObjectClass::Switch || status == StatusActive ||
           status == StatusFaultBelow || (status == StatusStandby && map.selectedBridge());
}

bool isMatrixSet(const tagMAPWINDOW& map) {
    return map.selectedSegment() && !map.selectedSegment()->matrixAgent.address.empty();
}

}

Menus loadMenus() {
    const IniFile ini(segmapIni);
    Menus menus;
    // The position of a tool in menus.tools gives its command number, so the order of the sections
    // and of the keys within them decides the numbering.
    for (const auto& [section, group] : sections) {
        size_t used = 0;
        for (const std::string& key : ini.keys(section)) {
            // Each key counts, even one whose text is empty, and the sum starts anew for each
            // section. Three keys of 100 characters bring it to 101, 202 and 303, so the third is
            // dropped, and so is every later key of that section.
            used += key.size() + 1;
            if (const std::string text = ini.text(section, key); !text.empty() && used <= roomForKeys)
                menus.tools.push_back({group, key, text.substr(0, longestToolText)});
        }
    }
    return menus;
}

const ConfiguredTool* Menus::toolOf(uint16_t command) const {
    // Calculated as int, so a command below the first tool's gives a negative index instead of
    // wrapping: 150 gives -50, 200 gives 0. The pointer returned leads into `tools` and lasts only
    // until that vector changes.
    const int index = command - FirstConfiguredCommand;
    return index >= 0 && std::cmp_less(index, tools.size()) ? &tools[index] : nullptr;
}

std::span<const MenuItem> mainMenu() {
    return frameMenu;
}

std::vector<MenuItem> objectMenu(const Menus& menus, const tagMAPWINDOW& map) {
    std::vector<MenuItem> items(fixedItems(map).begin(), fixedItems(map).end());
    for (const auto& [kind, group, title] : toolMenus) {
        // A group without tools is passed over, so no empty submenu appears.
        if (kind != map.selection.kind || std::ranges::count(menus.tools, group, &ConfiguredTool::group) == 0)
            continue;
        if (!title.empty())
            items.push_back({0, 0, title});
        // The index runs over all tools, not just those of this group, so that toolOf finds the
        // same entry again: tools[3] gets command 203 in whichever submenu it stands.
        for (uint16_t index = 0; index < menus.tools.size(); ++index)
            if (menus.tools[index].group == group)
                items.push_back(
                    {1, static_cast<uint16_t>(FirstConfiguredCommand + index), menus.tools[index].text});
    }
    return items;
}

bool isCommandEnabled(const tagMAPWINDOW& map, uint16_t command) {
    switch (command) {
    case CmdPrint:
    case CmdMove:
    case CmdIncludeAll:
    case CmdExcludeAll:
    case CmdRemoveAllRed: return !map.model.empty();
    // isKnownObjectSelected comes first because selected() is dereferenced after it. Include and
    // Exclude are never enabled together.
    case CmdInclude: return map.isKnownObjectSelected() && !map.selected()->included();
    case CmdExclude: return map.isKnownObjectSelected() && map.selected()->included();
    case CmdUndoRemove: return !map.undo.empty();
    case CmdRemove: return map.selected() && map.selected()->red();
    case CmdDescribe: return map.isAddressableObjectSelected();
    case CmdRingProfile:
    case CmdShowNodes:
    case CmdIdentify: return areToolsOn(map);
    case CmdSenders:
    case CmdReceivers:
        return isMatrixSet(map) || (map.selectedSegment() && map.selectedSegment()->ringSpeed() == 0);
    case CmdMatrixOn: return !isMatrixSet(map);
    case CmdMatrixOff: return isMatrixSet(map);
    // Commands without a rule are on, the configured tools among them. In an object's pop-up menu
    // those are held back by disabling the submenu they stand in.
    default: return true;
    }
}

std::optional<bool> isCommandChecked(const tagMAPWINDOW& map, uint16_t command) {
    if (command == CmdMove || command == CmdLinkLabel)
        return command == CmdMove ? map.moveMode : map.linkLabels;
    return std::nullopt;
}

// With the tools off, a segment still has its Configuration submenu, because Describe in it needs
// only an addressable object. The other submenus are then disabled.
bool isPopupPositionEnabled(const tagMAPWINDOW& map, int position) {
    return areToolsOn(map) || (map.selectedSegment() && position == segmentConfigurationPosition);
}

}
