// What the discovery client and the discovery servers hand each other.
#pragma once

#include "platform/windows.h"

namespace norvessa::inline shared {

/// The device-type name of a record that stands for an IPX network.
constexpr std::string_view segmentDeviceType = "LEVRAY";

/// Sent to the client's window by a server, whose kind is in wParam. The answer is a DiscoveryCallback.
inline const MessageId WM_QNDX_GET_CALLBACK = registerWindowMessage("WM_QNDX_GET_CALLBACK");
constexpr WPARAM ipxServerKind = 3;

enum CallbackCode : uint16_t { CallbackEnd = 256, CallbackRecords = 257 };
/// The callback's result when it took only the first `*accepted` records; the rest is offered again.
constexpr int32_t restRefused = -4;

/// Runs in the server's task. The block stays the server's, so the client copies what it takes.
using DiscoveryCallback = int32_t (*)(uint16_t code, uint16_t count, HGLOBAL block, HINSTANCE instance,
                                      TaskId task, HWND window, uint16_t identifier, uint16_t* accepted);

// What a window must answer to serve as the client's list of status lines.
constexpr MessageId LB_ADDSTRING = WM_USER + 1;    ///< lParam: the text. Answers its index or LB_ERRSPACE.
constexpr MessageId LB_DELETESTRING = WM_USER + 3; ///< wParam: the index.
constexpr MessageId LB_SETCURSEL = WM_USER + 7;    ///< wParam: the index.
constexpr LRESULT LB_ERRSPACE = -2;

}
