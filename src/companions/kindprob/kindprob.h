// KINDPROB: finds out what kind of agent answers at an address. It asks from a task and a translator of its
// own, so its callers need neither.
#pragma once

#include "platform/memory.h"
#include "platform/windows.h"
#include "shared/locator.h"

namespace norvessa::kindprob {

#pragma pack(push, 1)
struct tagAGENTPROBE {
    HWND window = 0;
    uint16_t count = 1;
    tagNETADDR address;
    tagCOMPLOCATOR locator;
    uint16_t agentKind = 0;
    FixedText<80> community; ///< Empty: the one that the description database has.
};

struct tagAGENTENTRY {
    uint32_t reserved0 = 0;
    uint32_t agentId = 0;
    uint32_t kindMibId = 0;
    uint32_t agentMibId = 0;
    uint8_t reserved16[6] = {};
    tagNETADDR address;
    tagCOMPLOCATOR locator;
    uint8_t reserved85[80] = {};
};

/// The entries follow.
struct tagAGENTRESULT {
    uint16_t reserved = 0;
    uint16_t count = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagAGENTPROBE) == 149 && sizeof(tagAGENTENTRY) == 165);
static_assert(offsetof(tagAGENTENTRY, address) == 22);

/// The device's name, else its address.
std::string vGetAgentName(const tagNETADDR& address);

enum AgentAttr : uint16_t { AttrRead = 1, AttrWrite = 3 };
struct AgentAccess {
    std::string community;
    uint16_t timeoutSeconds = 0;
};
AgentAccess vGetAgentAttr(const tagNETADDR& address, AgentAttr selector);

/// Whether both name the same part of a device.
bool bAgentMatches(const tagCOMPLOCATOR& a, const tagCOMPLOCATOR& b);

constexpr int probePending = -7;
/// `request` holds a tagAGENTPROBE and stays the caller's. Gives a number above 0, or -1.
[[nodiscard]] int iStartAgentProbe(std::string_view name, HGLOBAL request);
/// probePending, or 0 once, with a tagAGENTRESULT block for the caller (0 when nothing answered); then -1.
[[nodiscard]] int iPollAgentProbeReq(int probe, HGLOBAL& result);

enum class Outcome { Finished, Interrupted, NoMemory };
struct Identification {
    Outcome outcome;
    std::vector<tagAGENTENTRY> entries = {};
};

/// Starts a probe and dispatches the task's messages until it ends, for at most 61 seconds. `stopAt` is as
/// for pumpUntil.
Identification identifyAgent(std::string_view name, const tagAGENTPROBE& request,
                             const std::function<bool(const MSG&)>& stopAt = nullptr);

}
