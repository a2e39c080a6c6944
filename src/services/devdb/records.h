// The handles, records and numbers of the device and description databases.
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline services {

/// An open device or description database; valid when above 0. Either kind serves every call.
using HDEVDB = int32_t;
using DEVRECID = int32_t;
using DESCRECID = uint32_t;

enum DevAttr : uint16_t {
    DA_NAME = 20,
    DA_RDCOMMUNITY = 21,
    DA_WRCOMMUNITY = 22,
    DA_POLLINTERVAL = 23,
    DA_POLLMETHOD = 24,
    DA_NETADDR = 25,
    DA_TIMEOUT = 26,
    DA_CLASS = 29,
    DA_AGENTFLAG = 30,
    DA_MACADDR = 31,
    DA_CFGFILE = 39,
    DA_IMAGEFILE = 40,
};

constexpr size_t longestName = 25;
constexpr size_t longestCommunity = 25;
constexpr size_t longestClass = 39;

enum AgentFlag : uint16_t { AgentAdvanced = 0, AgentOrdinary = 1, AgentUnidentified = 2 };
enum PollMethod : uint8_t { PollBySnmp = 0, PollByEcho = 1 };
enum DbChange : uint8_t { DBCHG_ADD = 30, DBCHG_DELETE, DBCHG_MODIFY, DBCHG_POLLON, DBCHG_POLLOFF };

#pragma pack(push, 1)
struct tagPOLLREQ {
    tagNETADDR address;
    uint16_t intervalSeconds = 0;
    PollMethod method = PollBySnmp;
};

struct tagPOLLLISTREC {
    tagNETADDR address;
    uint16_t intervalSeconds = 0;
    PollMethod method = PollBySnmp;
    tagNETADDR repNmm; ///< The representative of its network, when an NMM has reported the device.
    uint32_t polling = 0;
};

struct tagREPNMMREC {
    tagNETADDR address;
    uint32_t polling = 0;
    uint32_t kept = 0;
    uint16_t discover = 0;
    uint16_t unused = 0;
};

/// A device that an NMM sees.
struct tagTOPOENTRY {
    tagNETADDR address;
    uint8_t flag = 0;
    uint8_t chassisType = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagPOLLREQ) == 14 && sizeof(tagPOLLLISTREC) == 29);
static_assert(sizeof(tagREPNMMREC) == 23 && sizeof(tagTOPOENTRY) == 13);

}
