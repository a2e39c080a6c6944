// What ARPSWEEP and its companions (the platform adapter, kardel and tressan) pass between them.
#pragma once

#include "platform/windows.h"
#include "shared/oid.h"
#include "shared/request_block.h"

namespace norvessa::inline shared {

/// Sent by the adapter, with a pointer to a tagARPSUBNET or a tagARPROUTER. The answer is 1 when it was
/// added.
constexpr MessageId WM_ARP_SUBNET = 1224;
constexpr MessageId WM_ARP_ROUTER = 1225;
/// lParam: a switch reply, which stays kardel's, in the low word; kardel's window in the high word.
inline const MessageId KARDEL_RTN_MSG = registerWindowMessage("KARDEL_RTN_MSG");
inline const MessageId WM_TRESSAN_COMPLETE = registerWindowMessage("WM_TRESSAN_COMPLETE");

#pragma pack(push, 1)
/// As an adapter delivers them: only the address counts.
struct tagARPSUBNET {
    tagNETADDR address;
    uint8_t fresh11[13] = {};
    Service table = ServiceNetToMediaTable;
    uint8_t fresh26[48] = {};
};

struct tagARPROUTER {
    tagNETADDR address;
    uint8_t fresh11[36] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagARPSUBNET) == 74 && sizeof(tagARPROUTER) == 47);

// The entry points of a platform adapter. Each gives 1 on success.
using SetArpWindowHandle = uint16_t(HWND window);
using GetListFromPlatformDb = uint16_t(HWND window);
using GetSegmentIdForDevice = uint16_t(const tagNETADDR& address, uint32_t& segment);
/// `level` is 0 for an advanced agent, 1 for an ordinary one and 2 when that is not known.
using AddToPlatformDb = uint16_t(const tagNETADDR& address, const MacAddress& mac,
                                 std::string_view deviceClass, uint16_t level, uint32_t segment,
                                 std::string_view deviceType, const tagXLTROID& sysObjectId);

/// tressan's input files hold "Number" and "Device1" and on in this section.
constexpr std::string_view tressanSection = "Devices";

}
