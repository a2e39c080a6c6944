// PANELKIT: opens popups on a device, and forwards what is done to them to the mechanism library of their
// type. Callers clear a record before they fill it; what they leave zero is completed.
#pragma once

#include "platform/types.h"
#include "shared/locator.h"

namespace norvessa::inline panelkit {

enum PopupType : uint16_t { PopupGeneric = 0, PopupActivity = 1, PopupRecorder = 2, PopupTypeLimit = 10 };

/// The popup's id (1 to 4095) in the low word, its type in the high word.
using HPOPUP = uint32_t;
constexpr uint16_t lastPopupId = 0x0FFF;
constexpr HPOPUP popupHandle(uint16_t id, uint16_t type) {
    return static_cast<HPOPUP>(makeLParam(id, type));
}

enum PopupError : int16_t {
    PopupInvalid = -100,
    PopupNoMemory = -98,
    PopupLockFailed = -97,
    PopupAgentUnknown = -96,
    PopupNoMechanism = -94,
    PopupNoServer = -93,
    PopupRefused = -92,
    PopupInterrupted = -1, ///< A WM_CLOSE or WM_DESTROY ended a wait; it is still in the queue.
};

enum AgentKind : uint16_t {
    AgentKindUnknown = 0,
    AgentKindPort = 1,
    AgentKindSlot = 2,
    AgentKindConcentrator = 3,
    AgentKindBridge = 4,
    AgentKindRouter = 5,
    AgentKindRing = 7,
    AgentKindStation = 9,
    AgentKindEthernet = 10,
    AgentKindSwitch = 14,
};

/// Stands in for an agent kind that is unknown.
enum AgentClass : uint16_t { AgentClassEthernet = 1, AgentClassSlot, AgentClassPort, AgentClassRing };

enum PopupOption : uint32_t {
    OptionShowTime = 0x00000001,
    OptionValueList = 0x00000002,
    OptionTotals = 0x00000004,
    OptionRates = 0x00000008,
    OptionHistory = 0x00000080,
    OptionUserData = 0x00001000, ///< Needs lUserData.
    OptionPlainValues = 0x00002000,
    OptionBars = 0x00004000,
    OptionLines = 0x00008000,
    OptionDiagnostics = 0x00010000,
    OptionOwnWindow = 0x01000000,
    OptionAtOwner = 0x02000000, ///< Needs rcOwner.
    OptionFollowOwner = 0x0C000000,
};

/// What ICHANGEOPTION does to the bits of its mask.
enum OptionChange : uint16_t { OptionClear = 0, OptionSet = 1, OptionToggle = 2 };
enum PopupCommand : uint16_t { PopupPollNow = 1, PopupForget = 2 };

#pragma pack(push, 1)
struct tagPOPUPRECT {
    int16_t left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
};

struct tagPOPUPAGENT {
    uint32_t lAgentKey = 0;
    uint32_t lKindMibId = 0;
    uint32_t lAgentMibId = 0;
    uint32_t reserved = 0;
    uint16_t wAgentKind = AgentKindUnknown;
};

/// Percent of the full scale.
struct tagZOOMRANGE {
    uint16_t wMin = 0, wMax = 0;
};

/// The request that a mechanism library gets, whatever the type.
struct tagPANELKIT {
    HWND hwndOwner = 0;
    tagPOPUPRECT rcOwner;
    uint32_t lUserData = 0;
    tagNETADDR naDevice;
    FixedText<27> szTitle;
    tagPOPUPAGENT abAgent;
    tagCOMPLOCATOR abLocator;
    uint16_t wTimeout = 0; ///< Seconds.
    FixedText<26> szReadCommunity;
    FixedText<26> szWriteCommunity;
    FixedText<27> szDeviceName;
    FixedText<60> szLabel;
    FixedText<14> szIniFile;
    int16_t iInterval = 0; ///< Seconds; negative for one request only.
    uint16_t wAuxValue = 0;
    uint16_t wZoomMin = 0;
    uint16_t wZoomMax = 0;
    double adValues[12] = {};
    uint16_t wType = PopupGeneric;
    uint32_t lOptions = 0;
    uint16_t wCount = 0;
    uint8_t reserved = 0;
};

struct tagGENERICPOPUP {
    HWND hwndOwner = 0;
    tagPOPUPRECT rcOwner;
    tagNETADDR naDevice;
    FixedText<27> szDeviceName;
    FixedText<60> szLabel;
    FixedText<27> szTitle; ///< "Status", "Diagnostic", "Identify", "MAC Frame" or "Profile".
    uint16_t wShowFlag = 0;
    tagPOPUPAGENT abAgent;
    tagCOMPLOCATOR abLocator;
    int16_t iInterval = 0;
    uint16_t wTimeout = 0;
    FixedText<26> szReadCommunity;
    FixedText<26> szWriteCommunity;
    uint16_t wVariant = 0;
    uint16_t wPlacement = 0; ///< 0: a window of its own; 2: at rcOwner; 1: both.
    uint32_t lMode = 0;      ///< Counters as 0: totals, 1: rates.
    uint16_t wPlacementExtra = 0;
};

struct tagACTIVITYPOPUP {
    HWND hwndOwner = 0;
    tagNETADDR naDevice;
    FixedText<27> szDeviceName;
    FixedText<60> szLabel;
    tagPOPUPAGENT abAgent;
    tagCOMPLOCATOR abLocator;
    uint16_t wAgentClass = 0;
    int16_t iInterval = 0;
    uint16_t wTimeout = 0;
    FixedText<26> szReadCommunity;
};

struct tagRECORDERPOPUP {
    HWND hwndOwner = 0;
    tagPOPUPRECT rcOwner;
    tagNETADDR naDevice;
    FixedText<27> szDeviceName;
    FixedText<60> szLabel;
    tagPOPUPAGENT abAgent;
    tagCOMPLOCATOR abLocator;
    uint16_t wAgentClass = 0;
    uint16_t wCount = 0;
    int16_t iInterval = 0;
    int16_t wAuxInput = 0; ///< Minutes on the time axis.
    uint16_t wTimeout = 0;
    FixedText<26> szReadCommunity;
    uint16_t wPlacement = 0;
    uint32_t lZoomSelect = 0; ///< 1: the lowest tenth of the scale.
    uint16_t wPlacementExtra = 0;
};
#pragma pack(pop)

static_assert(sizeof(tagPANELKIT) == 390 && offsetof(tagPANELKIT, iInterval) == 277);
static_assert(sizeof(tagGENERICPOPUP) == 273 && offsetof(tagGENERICPOPUP, abAgent) == 137);
static_assert(sizeof(tagACTIVITYPOPUP) == 202 && sizeof(tagRECORDERPOPUP) == 222);

extern "C" {

/// The next popup id, which is used up when `advance` is set; 0 once none is left.
uint16_t WGETNEXTID(uint16_t advance);
/// Unloads the mechanism library of a type; PopupTypeLimit and above unload all.
void VFREEPOPUPDLLEX(uint16_t type);
/// Accepted, and unloads nothing.
void VFREEPOPUPDLL(uint16_t type);
/// The library's end: releases every mechanism library.
int16_t WEP(int16_t reason);

/// Creates a popup, or adds to the one that `popup` names. Gives the handle or a PopupError. The task's
/// messages are dispatched while the agent is identified, for up to 61 seconds.
int32_t LCREATEPOPUP(const tagPANELKIT* request, HPOPUP popup);
/// Also unloads the mechanism library when that was its last popup.
int16_t IDESTROYPOPUP(HPOPUP popup);
/// Destroys the popups of every type that the window owns.
void VOWNERDESTROY(HWND owner);

// These give the mechanism library's result, or PopupInvalid when it or its entry point is missing.
int16_t ISHOWPOPUP(HPOPUP popup, uint16_t show);
/// Removes the entry at that position (from 1), or with 0 the one that has this user data.
int16_t IDELETEENTRY(HPOPUP popup, uint16_t entry, uint32_t userData);
/// `command` is a PopupCommand.
int16_t ICOMMANDPOPUP(HPOPUP popup, uint16_t command);
/// With `move`, the popup goes to its new place.
int16_t ISETOWNERRECT(HPOPUP popup, uint16_t move, const tagPOPUPRECT* rect);
/// Paints the popup again, and with `ownerToo` its owner.
int16_t IREPAINTOWNER(HPOPUP popup, uint16_t ownerToo);
/// `change` is an OptionChange.
int16_t ICHANGEOPTION(HPOPUP popup, uint32_t mask, uint16_t change);
/// A rate per second outside low to high is an alarm; 0 and 0 switch it off. Entry 0 means all.
int16_t ISETALARM(HPOPUP popup, uint16_t entry, uint32_t low, uint32_t high);
/// The entries of a popup share one scale, so `entry` is 0.
int16_t ISETZOOMRANGE(HPOPUP popup, uint32_t entry, const tagZOOMRANGE* range);
/// 1, and the popup comes to the front, when the point lies in its owner rectangle.
int16_t IOWNERMOUSEDOWN(HPOPUP popup, int16_t x, int16_t y);
/// Sets the user data of the newest entry.
int16_t ISETAPPLDATA(HPOPUP popup, uint32_t userData);

// The same for each type, from the type's own record and by popup id.
int32_t ICREATEGENERICPOPUP(const tagGENERICPOPUP* record);
int16_t ISHOWGENERICPOPUP(uint16_t id, uint16_t show);
int16_t IDESTROYGENERICPOPUP(uint16_t id);
int16_t ISETGENERICOWNERRECT(uint16_t id, uint16_t move, const tagPOPUPRECT* rect);
int16_t IREPAINTGENERICOWNER(uint16_t id, uint16_t ownerToo);
/// 0 and 1 both switch between totals and rates.
int16_t ISETGENERICOPTION(uint16_t id, uint32_t value);
void VDESTROYGENERICPOPUPS(HWND owner);

int32_t ICREATEACTIVITYPOPUP(const tagACTIVITYPOPUP* record);
void VDESTROYACTIVITYPOPUPS(HWND owner);

/// Converts a recorder record; gives the request's count.
int16_t VVALIDATEPOPUPPARAM(const tagRECORDERPOPUP* record, tagPANELKIT* request);
int32_t ICREATERECORDERPOPUP(const tagRECORDERPOPUP* record);
int32_t IADDRECORDERPOPUP(const tagRECORDERPOPUP* record, uint16_t id);
int16_t ISHOWRECORDERPOPUP(uint16_t id, uint16_t show);
int16_t IDESTROYRECORDERPOPUP(uint16_t id);
int16_t ISETRECORDEROWNERRECT(uint16_t id, uint16_t move, const tagPOPUPRECT* rect);
int16_t IREPAINTRECORDEROWNER(uint16_t id, uint16_t ownerToo);
/// Zooms in on the lowest tenth of the scale, or with 0 shows all of it.
int16_t ISETRECORDEROPTION(uint16_t id, uint32_t value);
void VDESTROYRECORDERPOPUPS(HWND owner);
}

}
