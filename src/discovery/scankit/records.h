// What the discovery client and the discovery servers hand each other.
#pragma once

#include "platform/windows.h"
#include "shared/net_address.h"

namespace norvessa::scankit {

#pragma pack(push, 1)
/// One discovered device. A record with an empty address is a free slot.
struct tagDISCDEVICE {
    tagNETADDR address;
    uint8_t reserved1[11] = {};
    MacAddress mac{};
    FixedText<27> name;
    FixedText<25> deviceType;
    uint8_t reserved2[12] = {};
    uint16_t nestedCount = 0;
    HGLOBAL nested = 0;
    uint16_t segmentHub = 0; ///< 1 for a hub that was looked for to represent its segment.
    uint8_t reserved3[31] = {};
};

struct tagDISCRANGE {
    tagNETADDR first;
    tagNETADDR last;
};

/// One preference section. Whoever gets the block frees it and its five lists.
struct tagDISCPREFS {
    uint16_t macCount = 0;
    uint16_t objectTypeCount = 0;
    uint16_t qndxDeviceCount = 0;
    uint16_t qndxSubnetCount = 0;
    uint16_t otherDeviceCount = 0;
    HGLOBAL macs = 0; ///< Slots of 7 bytes. The other lists hold names one after another, each with its NUL.
    HGLOBAL objectTypes = 0;
    HGLOBAL qndxDevices = 0;
    HGLOBAL qndxSubnets = 0;
    HGLOBAL otherDevices = 0;
    uint16_t determineBasicAdvanced = 0;
    uint16_t updateInputFile = 0;
    uint16_t updateDatabase = 0;
    uint16_t determineDeviceType = 0;
    uint16_t updateDatabaseOnDevTypeFail = 0;
    uint16_t detMediaType = 0;
    uint16_t devicesForMediaType = 0;
    FixedText<19> qndxExclude;
    uint8_t reserved = 0;
    uint16_t determineHostName = 0;
    uint16_t discoverSegments = 0;
    uint16_t discoverRmonAgent = 0;
    uint32_t subTypeFunctionality = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagDISCDEVICE) == 129 && offsetof(tagDISCDEVICE, name) == 28 &&
              offsetof(tagDISCDEVICE, nestedCount) == 92);
static_assert(sizeof(tagDISCRANGE) == 22);
static_assert(sizeof(tagDISCPREFS) == 64 && offsetof(tagDISCPREFS, qndxExclude) == 34);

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
