// The numbers of SEGMAP's messages, commands and controls.
#pragma once

#include "platform/types.h"

#include <string_view>

namespace norvessa::mapview {

constexpr std::string_view objectWindowClass = "SEGMAP Object";
constexpr std::string_view frameClass = "LevRay";
constexpr std::string_view segmapIni = "segmap.ini";

/// To the object window. wParam: a block with the command line, which the receiver frees.
constexpr MessageId WM_MAPOBJ_CMDLINE = 2024;
constexpr MessageId WM_MAPOBJ_MAPCLOSED = 2025;

/// To the map child. wParam: the new position in cells.
constexpr MessageId WM_HSCROLL = 0x0114;
constexpr MessageId WM_VSCROLL = 0x0115;
/// To the map child. lParam: x and y in pixels, signed.
constexpr MessageId WM_MOUSEMOVE = 0x0200;
constexpr MessageId WM_LBUTTONDOWN = 0x0201;
constexpr MessageId WM_LBUTTONUP = 0x0202;
constexpr MessageId WM_RBUTTONDOWN = 0x0204;

enum Command : uint16_t {
    CmdNew = 130,
    CmdOpen,
    CmdSave,
    CmdSaveAs,
    CmdDelete,
    CmdZoom,
    CmdPrint,
    CmdPrinterSetup,
    CmdMove = 140,
    CmdLinkLabel,
    CmdInclude,
    CmdIncludeAll,
    CmdExclude,
    CmdExcludeAll,
    CmdUndoRemove,
    CmdRemove,
    CmdRemoveAllRed,
    CmdStatus = 150,
    CmdDiagnostics,
    CmdIsolating,
    CmdNonIsolating,
    CmdRingProfile = 160,
    CmdShowNodes,
    CmdDescribe,
    CmdIdentify,
    CmdValidate,
    CmdDescribeNetwork,
    CmdActivity = 170,
    CmdRecorder,
    CmdSenders,
    CmdReceivers,
    CmdFrameSizes,
    CmdProtocols,
    CmdMacFrame,
    CmdSymbolLegend = 180,
    CmdColourLegend,
    CmdPortSummary,
    CmdErrorLog,
    CmdSwitchProfile,
    CmdResetHistory,
    CmdShowDomains,
    CmdRmonStats = 190,
    CmdRmonDiagnostics,
    CmdRmonFrameSizes,
    CmdRmonRouteStats,
    CmdRmonRouteHops,
    CmdMatrixOn,
    CmdMatrixOff,
    FirstConfiguredCommand = 200,
};

enum Control : uint16_t {
    FileNameEdit = 600,
    DirectoryLabel,
    FileList,
    DirectoryList,
    FirstZoomButton = 600,
    LegendList = 600,
    StatusChild = 30000,
    MapChild,
};

}
