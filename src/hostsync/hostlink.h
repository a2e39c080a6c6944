// HOSTLINK: keeps the host platform's database and the suite's databases in step.
#pragma once

#include "platform/programs.h"
#include "platform/windows.h"

namespace norvessa::hostsync {

Program hostlinkProgram();

constexpr std::string_view mainWindowClass = "HOSTLINKCLASS";
constexpr std::string_view selectionDialogTitle = " Select Flat Network To Describe ";
enum SelectionControl : uint16_t { NetworkList = 1000, DescribeButton, CancelButton, BackgroundButton };

inline const MessageId WM_PROCESS_DP_BUFFERS = registerWindowMessage("WM_PROCESS_DP_BUFFERS");
/// wParam: the caption's string id; lParam: a block holding the text.
inline const MessageId WM_DISPLAY_MESSAGE = registerWindowMessage("WM_DISPLAY_MESSAGE");
/// lParam: a block holding the address of a flat network to give up.
inline const MessageId WM_QNDX_DB_CANCEL = registerWindowMessage("WM_QNDX_DB_CANCEL");

}
