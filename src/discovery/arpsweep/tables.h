// The routers, subnets and devices of a run.
#pragma once

#include "services/devdb/records.h"
#include "shared/oid.h"
#include "shared/request_block.h"

namespace norvessa::discovery::arp {

constexpr size_t mostEntries = 1000;

/// The numbers show in the log.
enum class State { Waiting = 0, Known = 1, Asked = 2, Failed = 3, Done = 4 };

struct tagARPIFACE {
    tagNETADDR address;
    uint16_t index;
};

struct Router {
    tagNETADDR address;
    std::string community;
    State state = State::Waiting;
    uint16_t requestId = 0;
    bool givenToTressan = false;
    std::vector<tagARPIFACE> interfaces = {};
};

enum class Phase { ObjectId, MibLevel };

struct tagARPDEVICE {
    tagNETADDR address;
    MacAddress mac;
    State state = State::Waiting;
    Phase phase = Phase::ObjectId;
    std::string deviceType = {};
    std::string dbType = {};
    AgentFlag level = AgentUnidentified;
    Oid sysObjectId = {};
};

struct Subnet {
    tagNETADDR address;
    State state = State::Waiting;
    std::optional<size_t> router = {}; ///< The place in the router table of the one that serves it.
    bool firstChoicesTried = false;
    uint16_t interfaceIndex = 0;
    Service table = ServiceNetToMediaTable;
    int translationTableTries = 0;
    uint16_t requestId = 0;
    std::vector<tagARPDEVICE> devices = {};
    std::optional<Millis> lastActivity = {};

    std::string_view tableName() const { return table == ServiceNetToMediaTable ? "IP" : "AT"; }
};

}
