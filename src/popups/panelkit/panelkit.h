/* PANELKIT: opens popups on a device, and forwards what is done to them to the mechanism library of their
 * type. Compiles as C99 and as C++.
 *
 * Callers clear a record before they fill it; what they leave zero is completed. Creating a popup needs the
 * suite's desktop (the popup server and the mechanism libraries run in it); the ids, the converter and the
 * records need nothing. The ids and the loaded mechanism libraries are kept for each desktop, that is for
 * each process: a program outside the suite counts its ids in its own process alone, and they name no popup
 * of the suite. */
#ifndef NORVESSA_PANELKIT_H
#define NORVESSA_PANELKIT_H

#include <stddef.h>
#include <stdint.h>

/* The suite builds with NORVESSA_INTERNAL and sees its own address and text types in the records below; they
 * have the same bytes as the plain types here. */
#ifdef NORVESSA_INTERNAL
#include "shared/public_records.h"
#elif !defined(NORVESSA_COMMON_TYPES)
#define NORVESSA_COMMON_TYPES
/* Handles are 16 bits wide; 0 means none. */
typedef uint16_t HWND;
typedef uint16_t HGLOBAL;
typedef uint16_t HINSTANCE; /* a started program or a loaded module */
typedef uint16_t TaskId;
typedef uint8_t MacAddress[6];

enum { FamilyNone = 0, FamilyIp = 1, FamilyIpx = 2 };

#pragma pack(push, 1)
/* A network address, and the key of a device. All zeros is the empty address. */
typedef struct tagNETADDR {
    uint8_t family;     /* FamilyIp or FamilyIpx */
    uint8_t network[4]; /* the IPv4 address, or the IPX network, in network order */
    uint8_t node[6];    /* the IPX node */
} tagNETADDR;
#pragma pack(pop)

/* A text field of `size` bytes, NUL-terminated. */
#define NV_TEXT(name, size) char name[size]
#endif

/* Fields start at zero in C++. */
#ifndef NV_ZERO
#ifdef __cplusplus
#define NV_ZERO = {}
#else
#define NV_ZERO
#endif
#endif

#ifndef NORVESSA_INTERNAL
#pragma pack(push, 1)
/* The component locator, which names a part of a device. */
typedef struct tagCOMPLOCATOR {
    uint32_t lIndex; /* instance number, 1 for an NMM */
    uint8_t bSlot;
    uint8_t bPort;
    MacAddress abMac;
    tagNETADDR naAddress;
    uint8_t reserved23[16];
    uint32_t lSrcInd; /* source indicator */
    uint8_t reserved43[6];
    uint8_t bIndex;
    uint16_t reserved50;
} tagCOMPLOCATOR;
#pragma pack(pop)
#endif

#if defined(__cplusplus) && defined(NORVESSA_INTERNAL)
namespace norvessa::inline panelkit {
#endif
#ifdef __cplusplus
extern "C" {
#endif

typedef enum PopupType {
    PopupGeneric = 0,
    PopupActivity = 1,
    PopupRecorder = 2,
    PopupTypeLimit = 10
} PopupType;

/* The popup's id (1 to 4095) in the low word, its type in the high word. */
typedef uint32_t HPOPUP;
enum { lastPopupId = 0x0FFF };
static inline HPOPUP popupHandle(uint16_t id, uint16_t type) {
    return (HPOPUP)id | (HPOPUP)type << 16;
}

typedef enum PopupError {
    PopupInvalid = -100,
    PopupNoMemory = -98,
    PopupLockFailed = -97,
    PopupAgentUnknown = -96,
    PopupNoMechanism = -94,
    PopupNoServer = -93,
    PopupRefused = -92,
    PopupInterrupted = -1 /* a WM_CLOSE or WM_DESTROY ended a wait; it is still in the queue */
} PopupError;

typedef enum AgentKind {
    AgentKindUnknown = 0,
    AgentKindPort = 1,
    AgentKindSlot = 2,
    AgentKindConcentrator = 3,
    AgentKindBridge = 4,
    AgentKindRouter = 5,
    AgentKindRing = 7,
    AgentKindStation = 9,
    AgentKindEthernet = 10,
    AgentKindSwitch = 14
} AgentKind;

/* Stands in for an agent kind that is unknown. */
typedef enum AgentClass { AgentClassEthernet = 1, AgentClassSlot, AgentClassPort, AgentClassRing } AgentClass;

/* Bits of lOptions. */
enum PopupOption {
    OptionShowTime = 0x00000001,
    OptionValueList = 0x00000002,
    OptionTotals = 0x00000004,
    OptionRates = 0x00000008,
    OptionHistory = 0x00000080,
    OptionUserData = 0x00001000, /* needs lUserData */
    OptionPlainValues = 0x00002000,
    OptionBars = 0x00004000,
    OptionLines = 0x00008000,
    OptionDiagnostics = 0x00010000,
    OptionOwnWindow = 0x01000000,
    OptionAtOwner = 0x02000000, /* needs rcOwner */
    OptionFollowOwner = 0x0C000000
};

/* What ICHANGEOPTION does to the bits of its mask. */
enum OptionChange { OptionClear = 0, OptionSet = 1, OptionToggle = 2 };
enum PopupCommand { PopupPollNow = 1, PopupForget = 2 };

#pragma pack(push, 1)
typedef struct tagPOPUPRECT {
    int16_t left NV_ZERO, top NV_ZERO, right NV_ZERO, bottom NV_ZERO;
} tagPOPUPRECT;

typedef struct tagPOPUPAGENT {
    uint32_t lAgentKey NV_ZERO;
    uint32_t lKindMibId NV_ZERO;
    uint32_t lAgentMibId NV_ZERO;
    uint32_t reserved NV_ZERO;
    uint16_t wAgentKind NV_ZERO; /* an AgentKind */
} tagPOPUPAGENT;

/* Percent of the full scale. */
typedef struct tagZOOMRANGE {
    uint16_t wMin NV_ZERO, wMax NV_ZERO;
} tagZOOMRANGE;

/* The request that a mechanism library gets, whatever the type. */
typedef struct tagPANELKIT {
    HWND hwndOwner NV_ZERO;
    tagPOPUPRECT rcOwner NV_ZERO;
    uint32_t lUserData NV_ZERO;
    tagNETADDR naDevice NV_ZERO;
    NV_TEXT(szTitle, 27) NV_ZERO;
    tagPOPUPAGENT abAgent NV_ZERO;
    tagCOMPLOCATOR abLocator NV_ZERO;
    uint16_t wTimeout NV_ZERO; /* seconds */
    NV_TEXT(szReadCommunity, 26) NV_ZERO;
    NV_TEXT(szWriteCommunity, 26) NV_ZERO;
    NV_TEXT(szDeviceName, 27) NV_ZERO;
    NV_TEXT(szLabel, 60) NV_ZERO;
    NV_TEXT(szIniFile, 14) NV_ZERO;
    int16_t iInterval NV_ZERO; /* seconds; negative for one request only */
    uint16_t wAuxValue NV_ZERO;
    uint16_t wZoomMin NV_ZERO;
    uint16_t wZoomMax NV_ZERO;
    double adValues[12] NV_ZERO;
    uint16_t wType NV_ZERO; /* a PopupType */
    uint32_t lOptions NV_ZERO;
    uint16_t wCount NV_ZERO;
    uint8_t reserved NV_ZERO;
} tagPANELKIT;

typedef struct tagGENERICPOPUP {
    HWND hwndOwner NV_ZERO;
    tagPOPUPRECT rcOwner NV_ZERO;
    tagNETADDR naDevice NV_ZERO;
    NV_TEXT(szDeviceName, 27) NV_ZERO;
    NV_TEXT(szLabel, 60) NV_ZERO;
    NV_TEXT(szTitle, 27) NV_ZERO; /* "Status", "Diagnostic", "Identify", "MAC Frame" or "Profile" */
    uint16_t wShowFlag NV_ZERO;
    tagPOPUPAGENT abAgent NV_ZERO;
    tagCOMPLOCATOR abLocator NV_ZERO;
    int16_t iInterval NV_ZERO;
    uint16_t wTimeout NV_ZERO;
    NV_TEXT(szReadCommunity, 26) NV_ZERO;
    NV_TEXT(szWriteCommunity, 26) NV_ZERO;
    uint16_t wVariant NV_ZERO;
    uint16_t wPlacement NV_ZERO; /* 0: a window of its own; 2: at rcOwner; 1: both */
    uint32_t lMode NV_ZERO;      /* counters as 0: totals, 1: rates */
    uint16_t wPlacementExtra NV_ZERO;
} tagGENERICPOPUP;

typedef struct tagACTIVITYPOPUP {
    HWND hwndOwner NV_ZERO;
    tagNETADDR naDevice NV_ZERO;
    NV_TEXT(szDeviceName, 27) NV_ZERO;
    NV_TEXT(szLabel, 60) NV_ZERO;
    tagPOPUPAGENT abAgent NV_ZERO;
    tagCOMPLOCATOR abLocator NV_ZERO;
    uint16_t wAgentClass NV_ZERO;
    int16_t iInterval NV_ZERO;
    uint16_t wTimeout NV_ZERO;
    NV_TEXT(szReadCommunity, 26) NV_ZERO;
} tagACTIVITYPOPUP;

typedef struct tagRECORDERPOPUP {
    HWND hwndOwner NV_ZERO;
    tagPOPUPRECT rcOwner NV_ZERO;
    tagNETADDR naDevice NV_ZERO;
    NV_TEXT(szDeviceName, 27) NV_ZERO;
    NV_TEXT(szLabel, 60) NV_ZERO;
    tagPOPUPAGENT abAgent NV_ZERO;
    tagCOMPLOCATOR abLocator NV_ZERO;
    uint16_t wAgentClass NV_ZERO;
    uint16_t wCount NV_ZERO;
    int16_t iInterval NV_ZERO;
    int16_t wAuxInput NV_ZERO; /* minutes on the time axis */
    uint16_t wTimeout NV_ZERO;
    NV_TEXT(szReadCommunity, 26) NV_ZERO;
    uint16_t wPlacement NV_ZERO;
    uint32_t lZoomSelect NV_ZERO; /* 1: the lowest tenth of the scale */
    uint16_t wPlacementExtra NV_ZERO;
} tagRECORDERPOPUP;
#pragma pack(pop)

static inline int popupRectEmpty(const tagPOPUPRECT* rect) {
    return rect->right <= rect->left || rect->bottom <= rect->top;
}

/* The next popup id of the caller's desktop, which is used up when `advance` is set; 0 once none is left. */
uint16_t WGETNEXTID(uint16_t advance);
/* Unloads the mechanism library of a type; PopupTypeLimit and above unload all. */
void VFREEPOPUPDLLEX(uint16_t type);
/* Accepted, and unloads nothing. */
void VFREEPOPUPDLL(uint16_t type);
/* The library's end: releases every mechanism library. */
int16_t WEP(int16_t reason);

/* Creates a popup, or adds to the one that `popup` names. Gives the handle or a PopupError. The task's
 * messages are dispatched while the agent is identified, for up to 61 seconds. */
int32_t LCREATEPOPUP(const tagPANELKIT* request, HPOPUP popup);
/* Also unloads the mechanism library when that was its last popup. */
int16_t IDESTROYPOPUP(HPOPUP popup);
/* Destroys the popups of every type that the window owns. */
void VOWNERDESTROY(HWND owner);

/* These give the mechanism library's result, or PopupInvalid when it or its entry point is missing. */
int16_t ISHOWPOPUP(HPOPUP popup, uint16_t show);
/* Removes the entry at that position (from 1), or with 0 the one that has this user data. */
int16_t IDELETEENTRY(HPOPUP popup, uint16_t entry, uint32_t userData);
/* `command` is a PopupCommand. */
int16_t ICOMMANDPOPUP(HPOPUP popup, uint16_t command);
/* With `move`, the popup goes to its new place. */
int16_t ISETOWNERRECT(HPOPUP popup, uint16_t move, const tagPOPUPRECT* rect);
/* Paints the popup again, and with `ownerToo` its owner. */
int16_t IREPAINTOWNER(HPOPUP popup, uint16_t ownerToo);
/* `change` is an OptionChange. */
int16_t ICHANGEOPTION(HPOPUP popup, uint32_t mask, uint16_t change);
/* A rate per second outside low to high is an alarm; 0 and 0 switch it off. Entry 0 means all. */
int16_t ISETALARM(HPOPUP popup, uint16_t entry, uint32_t low, uint32_t high);
/* The entries of a popup share one scale, so `entry` is 0. */
int16_t ISETZOOMRANGE(HPOPUP popup, uint32_t entry, const tagZOOMRANGE* range);
/* 1, and the popup comes to the front, when the point lies in its owner rectangle. */
int16_t IOWNERMOUSEDOWN(HPOPUP popup, int16_t x, int16_t y);
/* Sets the user data of the newest entry. */
int16_t ISETAPPLDATA(HPOPUP popup, uint32_t userData);

/* The same for each type, from the type's own record and by popup id. */
int32_t ICREATEGENERICPOPUP(const tagGENERICPOPUP* record);
int16_t ISHOWGENERICPOPUP(uint16_t id, uint16_t show);
int16_t IDESTROYGENERICPOPUP(uint16_t id);
int16_t ISETGENERICOWNERRECT(uint16_t id, uint16_t move, const tagPOPUPRECT* rect);
int16_t IREPAINTGENERICOWNER(uint16_t id, uint16_t ownerToo);
/* 0 and 1 both switch between totals and rates. */
int16_t ISETGENERICOPTION(uint16_t id, uint32_t value);
void VDESTROYGENERICPOPUPS(HWND owner);

int32_t ICREATEACTIVITYPOPUP(const tagACTIVITYPOPUP* record);
void VDESTROYACTIVITYPOPUPS(HWND owner);

/* Converts a recorder record into a request; gives the request's count. Needs no desktop. */
int16_t VVALIDATEPOPUPPARAM(const tagRECORDERPOPUP* record, tagPANELKIT* request);
int32_t ICREATERECORDERPOPUP(const tagRECORDERPOPUP* record);
int32_t IADDRECORDERPOPUP(const tagRECORDERPOPUP* record, uint16_t id);
int16_t ISHOWRECORDERPOPUP(uint16_t id, uint16_t show);
int16_t IDESTROYRECORDERPOPUP(uint16_t id);
int16_t ISETRECORDEROWNERRECT(uint16_t id, uint16_t move, const tagPOPUPRECT* rect);
int16_t IREPAINTRECORDEROWNER(uint16_t id, uint16_t ownerToo);
/* Zooms in on the lowest tenth of the scale, or with 0 shows all of it. */
int16_t ISETRECORDEROPTION(uint16_t id, uint32_t value);
void VDESTROYRECORDERPOPUPS(HWND owner);

#ifdef __cplusplus
/* Every field at its place, so the suite's view of a record and a C caller's are the same bytes. */
static_assert(sizeof(tagCOMPLOCATOR) == 52 && offsetof(tagCOMPLOCATOR, lIndex) == 0 &&
                  offsetof(tagCOMPLOCATOR, bSlot) == 4 && offsetof(tagCOMPLOCATOR, bPort) == 5 &&
                  offsetof(tagCOMPLOCATOR, abMac) == 6 && offsetof(tagCOMPLOCATOR, naAddress) == 12 &&
                  offsetof(tagCOMPLOCATOR, reserved23) == 23 && offsetof(tagCOMPLOCATOR, lSrcInd) == 39 &&
                  offsetof(tagCOMPLOCATOR, reserved43) == 43 && offsetof(tagCOMPLOCATOR, bIndex) == 49 &&
                  offsetof(tagCOMPLOCATOR, reserved50) == 50,
              "tagCOMPLOCATOR");
static_assert(sizeof(tagPOPUPRECT) == 8 && offsetof(tagPOPUPRECT, left) == 0 &&
                  offsetof(tagPOPUPRECT, top) == 2 && offsetof(tagPOPUPRECT, right) == 4 &&
                  offsetof(tagPOPUPRECT, bottom) == 6,
              "tagPOPUPRECT");
static_assert(sizeof(tagPOPUPAGENT) == 18 && offsetof(tagPOPUPAGENT, lAgentKey) == 0 &&
                  offsetof(tagPOPUPAGENT, lKindMibId) == 4 && offsetof(tagPOPUPAGENT, lAgentMibId) == 8 &&
                  offsetof(tagPOPUPAGENT, reserved) == 12 && offsetof(tagPOPUPAGENT, wAgentKind) == 16,
              "tagPOPUPAGENT");
static_assert(sizeof(tagZOOMRANGE) == 4 && offsetof(tagZOOMRANGE, wMin) == 0 &&
                  offsetof(tagZOOMRANGE, wMax) == 2,
              "tagZOOMRANGE");
static_assert(sizeof(tagPANELKIT) == 390 && offsetof(tagPANELKIT, hwndOwner) == 0 &&
                  offsetof(tagPANELKIT, rcOwner) == 2 && offsetof(tagPANELKIT, lUserData) == 10 &&
                  offsetof(tagPANELKIT, naDevice) == 14 && offsetof(tagPANELKIT, szTitle) == 25 &&
                  offsetof(tagPANELKIT, abAgent) == 52 && offsetof(tagPANELKIT, abLocator) == 70 &&
                  offsetof(tagPANELKIT, wTimeout) == 122 && offsetof(tagPANELKIT, szReadCommunity) == 124 &&
                  offsetof(tagPANELKIT, szWriteCommunity) == 150 &&
                  offsetof(tagPANELKIT, szDeviceName) == 176 && offsetof(tagPANELKIT, szLabel) == 203 &&
                  offsetof(tagPANELKIT, szIniFile) == 263 && offsetof(tagPANELKIT, iInterval) == 277 &&
                  offsetof(tagPANELKIT, wAuxValue) == 279 && offsetof(tagPANELKIT, wZoomMin) == 281 &&
                  offsetof(tagPANELKIT, wZoomMax) == 283 && offsetof(tagPANELKIT, adValues) == 285 &&
                  offsetof(tagPANELKIT, wType) == 381 && offsetof(tagPANELKIT, lOptions) == 383 &&
                  offsetof(tagPANELKIT, wCount) == 387 && offsetof(tagPANELKIT, reserved) == 389,
              "tagPANELKIT");
static_assert(sizeof(tagGENERICPOPUP) == 273 && offsetof(tagGENERICPOPUP, hwndOwner) == 0 &&
                  offsetof(tagGENERICPOPUP, rcOwner) == 2 && offsetof(tagGENERICPOPUP, naDevice) == 10 &&
                  offsetof(tagGENERICPOPUP, szDeviceName) == 21 && offsetof(tagGENERICPOPUP, szLabel) == 48 &&
                  offsetof(tagGENERICPOPUP, szTitle) == 108 && offsetof(tagGENERICPOPUP, wShowFlag) == 135 &&
                  offsetof(tagGENERICPOPUP, abAgent) == 137 && offsetof(tagGENERICPOPUP, abLocator) == 155 &&
                  offsetof(tagGENERICPOPUP, iInterval) == 207 && offsetof(tagGENERICPOPUP, wTimeout) == 209 &&
                  offsetof(tagGENERICPOPUP, szReadCommunity) == 211 &&
                  offsetof(tagGENERICPOPUP, szWriteCommunity) == 237 &&
                  offsetof(tagGENERICPOPUP, wVariant) == 263 &&
                  offsetof(tagGENERICPOPUP, wPlacement) == 265 && offsetof(tagGENERICPOPUP, lMode) == 267 &&
                  offsetof(tagGENERICPOPUP, wPlacementExtra) == 271,
              "tagGENERICPOPUP");
static_assert(sizeof(tagACTIVITYPOPUP) == 202 && offsetof(tagACTIVITYPOPUP, hwndOwner) == 0 &&
                  offsetof(tagACTIVITYPOPUP, naDevice) == 2 &&
                  offsetof(tagACTIVITYPOPUP, szDeviceName) == 13 &&
                  offsetof(tagACTIVITYPOPUP, szLabel) == 40 && offsetof(tagACTIVITYPOPUP, abAgent) == 100 &&
                  offsetof(tagACTIVITYPOPUP, abLocator) == 118 &&
                  offsetof(tagACTIVITYPOPUP, wAgentClass) == 170 &&
                  offsetof(tagACTIVITYPOPUP, iInterval) == 172 &&
                  offsetof(tagACTIVITYPOPUP, wTimeout) == 174 &&
                  offsetof(tagACTIVITYPOPUP, szReadCommunity) == 176,
              "tagACTIVITYPOPUP");
static_assert(
    sizeof(tagRECORDERPOPUP) == 222 && offsetof(tagRECORDERPOPUP, hwndOwner) == 0 &&
        offsetof(tagRECORDERPOPUP, rcOwner) == 2 && offsetof(tagRECORDERPOPUP, naDevice) == 10 &&
        offsetof(tagRECORDERPOPUP, szDeviceName) == 21 && offsetof(tagRECORDERPOPUP, szLabel) == 48 &&
        offsetof(tagRECORDERPOPUP, abAgent) == 108 && offsetof(tagRECORDERPOPUP, abLocator) == 126 &&
        offsetof(tagRECORDERPOPUP, wAgentClass) == 178 && offsetof(tagRECORDERPOPUP, wCount) == 180 &&
        offsetof(tagRECORDERPOPUP, iInterval) == 182 && offsetof(tagRECORDERPOPUP, wAuxInput) == 184 &&
        offsetof(tagRECORDERPOPUP, wTimeout) == 186 && offsetof(tagRECORDERPOPUP, szReadCommunity) == 188 &&
        offsetof(tagRECORDERPOPUP, wPlacement) == 214 && offsetof(tagRECORDERPOPUP, lZoomSelect) == 216 &&
        offsetof(tagRECORDERPOPUP, wPlacementExtra) == 220,
    "tagRECORDERPOPUP");
}
#endif
#if defined(__cplusplus) && defined(NORVESSA_INTERNAL)
}
#endif
#endif
