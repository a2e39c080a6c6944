// ALERTHUB: builds the poller's status traps, and tells registered windows about them as named events.
//
// A trap is enterprise-specific under the maker's enterprise, with the device as agent-addr, and goes to
// nmcore.ini [ALERTHUB] TrapReceiver. Building an up or down trap raises its event; no port is bound.
#pragma once

#include "platform/memory.h"
#include "shared/net_address.h"
#include "shared/oid.h"

namespace norvessa::inline services {

enum AlertStatus : uint16_t { AlertDown = 0, AlertUp = 1, AlertFlagged = 2 };

/// Both give a trap request for the translator, or 0. It comes back to `replyWindow` when sent.
[[nodiscard]] HGLOBAL hBuildDeviceStatusTrap(HWND replyWindow, AlertStatus status, const tagNETADDR& device,
                                             const tagXLTROID& sysObjectId);
/// For a device that an NMM reports. `dispatch` is the station that answers for the representative.
[[nodiscard]] HGLOBAL hBuildStatusAlert(HWND replyWindow, AlertStatus status,
                                        const tagNETADDR& representative, const tagNETADDR& dispatch,
                                        const tagNETADDR& device);
inline void vFreeTrapRequest(HGLOBAL trap) {
    globalFree(trap);
}

/// lParam: an event block, which the receiver frees.
constexpr MessageId WM_ALERT_EVENT = WM_USER + 22;
constexpr std::string_view deviceUpEvent = "SEGMAPGreen";
constexpr std::string_view deviceDownEvent = "SEGMAPRed";

void vRegisterTrapEvent(HWND window, std::string_view name);
void vUnregisterTrapEvent(HWND window, std::string_view name);
/// Both take the locked bytes of an event block. Returns the number of names.
int iGetTrapEventNames(ByteView event, std::vector<std::string>& names);
tagNETADDR vGetTrapEventData(ByteView event);
inline void vFreeTrapEvent(HGLOBAL event) {
    globalFree(event);
}

}
