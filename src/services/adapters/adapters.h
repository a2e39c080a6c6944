// The translator's transport adapters, which it loads by name, and the types of their entry points.
//
// BSDLINK, ALTLINK and LANLINK are UDP. DGLINK is IPX in UDP (RFC 1234), to nmcore.ini [DGLINK] Peer.
// OOBLINE is SLIP frames on nmcore.ini [OOBLINE] Device, for the addresses listed in Targets.
#pragma once

#include "platform/windows.h"
#include "shared/net_address.h"

namespace norvessa::inline services {

/// What adapters post to the translator's window.
inline const MessageId WM_XLTR_WS_PKTRCVD = registerWindowMessage("WM_XLTR_WS_PKTRCVD");
constexpr MessageId WM_XLTR_DATA_READY = WM_USER + 80;
constexpr MessageId WM_XLTR_DATA_IP = WM_USER + 81;
constexpr MessageId WM_XLTR_DATA_IPX = WM_USER + 83;
/// wParam: the packet's length; lParam: a block holding it, which the receiver frees.
constexpr MessageId WM_XLTR_PKT_BLOCK = 0x8152;

enum Channel { SnmpChannel = 1, TrapChannel = 2 };

// A negative result is a failure.
using AdapterInit = int(bool receiveTraps, HWND window);
using AdapterDeinit = void(bool trapSocketOpen);
/// Window 0 sends to the target's trap port.
using AdapterSend = int(HWND window, uint32_t requestId, ByteView packet, const tagNETADDR& target);
/// Returns the length of the one packet read.
using AdapterRead = int(HWND window, Channel channel, ByteSpan buffer, tagNETADDR& sender);
using AdapterCancel = void(HWND window, uint32_t requestId);
/// Waits that many tenths of a second at most, dispatching the task's messages.
using AdapterEcho = bool(const tagNETADDR& target, int patience);
using AdapterOwnAddress = tagNETADDR();
using AdapterHostByName = std::optional<Ipv4>(const std::string& name);

using OutOfBandTest = bool(const tagNETADDR& target);
using OutOfBandSend = int(HWND window, uint32_t requestId, ByteView packet);

/// A network adapter's library and the names of its entry points.
struct AdapterNames {
    std::string_view library, init, deinit, send, read, cancel, ownAddress, hostByName, echo;
};
constexpr AdapterNames winSockAdapter{"BSDLINK",          "iInitWinSockDll",  "vDeInitWinSockDll",
                                      "iSendWinSockData", "iReadWinSockData", "vCancelWSSendReq",
                                      "WSGetHostId",      "WSGetHostByName",  "WS_Echo"};
constexpr AdapterNames netManageAdapter{"ALTLINK",          "iInitAltLinkDLL",   "vDeInitAltLinkDLL",
                                        "iSendAltLinkData", "iReadAltLinkData",  "vCancelNMIPSendReq",
                                        "NMIPGetHostId",    "NMIPGetHostByName", "NMIP_Echo"};
constexpr AdapterNames novellIpAdapter{"LANLINK",           "iInitNovellIPDLL",  "vDeInitNovellIPDLL",
                                       "iSendNovellIPData", "iRecvNovellIPData", "vCancelNVIPSendReq",
                                       "NVIPGetHostId",     "NVIPGetHostByName", "NVIP_Echo"};
constexpr AdapterNames ipxAdapter{"DGLINK",
                                  "iInitializeIPX",
                                  "vDeinitIPX",
                                  "iSendIPXData",
                                  "iRecvIPXData",
                                  "vCancelIPXSendReq",
                                  "OurIPXGetInternetworkAddress",
                                  "",
                                  "NVIPX_Echo"};

void registerUdpAdapters();
void registerIpxAdapter();
void registerOutOfBandAdapter();

}
