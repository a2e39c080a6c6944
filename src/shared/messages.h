// The registered messages that several programs know, and the suite-wide shutdown.
#pragma once

#include "platform/windows.h"

namespace norvessa::inline shared {

inline const MessageId WM_QNDX_SYSTEM_SHUTDOWN = registerWindowMessage("WM_QNDX_SYSTEM_SHUTDOWN");

/// A database object changed. wParam: its ObjectKind; lParam: its description record.
inline const MessageId WM_QNDX_DB_CHANGE = registerWindowMessage("WM_QNDX_DB_CHANGE");

enum ObjectKind : WPARAM {
    KindFlatNetwork = 1,
    KindSegment = 2,
    KindBridge = 4,
    KindBox = 5,
    KindSwitch = 9,
    KindCommunityFound = 10,
};

/// Broadcast by the device configuration dialog when it has configured a device.
constexpr std::string_view deviceConfiguredName = "wm_Device_Configured";
inline const MessageId wm_Device_Configured = registerWindowMessage(deviceConfiguredName);

/// Sent to STATMON's POLL window before a device leaves the poll list. lParam: its device record.
inline const MessageId WM_QNDX_DELETEDEVICE = registerWindowMessage("WM_QNDX_DELETEDEVICE");
constexpr std::string_view pollWindowClass = "POLClass";

/// Posted to every window before the suite ends. A program that would lose what the operator chose to keep
/// calls refuseSystemEnd.
inline const MessageId WM_QNDX_QUERY_SHUTDOWN = registerWindowMessage("WM_QNDX_QUERY_SHUTDOWN");

/// Asks every program whether the suite may end, and waits until each has taken the question (5 s at most
/// for one that is busy) and the operator has answered those that may keep the suite (however long that
/// takes; other open questions are not waited for here). 0 when it may end, else the task that keeps it
/// running.
[[nodiscard]] TaskId askToEndSuite();

/// Broadcasts the shutdown message, lets the programs close (and the operator answer their questions: up to
/// 30 s, or as long as one that may keep the suite takes), then tells the remaining windows that the system
/// is ending. When a program whose work changed meanwhile
/// is kept by its operator, the end stops short of that: the result is its task, else 0.
TaskId shutDownSuite();

}
