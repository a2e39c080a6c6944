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
    std::optional<Ipv4> askFrom = {}; ///< After a full block: where the interface table goes on.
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
    std::optional<size_t> router = {};     ///< The place in the router table of the one being asked.
    std::vector<size_t> routersAsked = {}; ///< Every one is asked before the subnet is identified.
    uint16_t interfaceIndex = 0;
    Service table = ServiceNetToMediaTable;
    Service devicesTable = ServiceNetToMediaTable; ///< The one that the last devices were found in.
    int translationTableTries = 0;
    std::optional<Ipv4> askFrom = {}; ///< After a full block: where the router's table goes on.
    size_t rowsFromRouter = 0;
    /// The most rows of a router that gave the table whole. It makes up for a router's table cut short after
    /// no more rows than that, not for one that held more.
    std::optional<size_t> wholeRows = {};
    /// The rows that a router gave before its table broke off.
    std::optional<size_t> cutShortAfter = {};
    bool unanswered = false;  ///< A router asked for the table gave none of it.
    bool failureSaid = false; ///< Said once, for a subnet that no router could be asked for.
    uint16_t requestId = 0;
    std::vector<tagARPDEVICE> devices = {};
    std::optional<Millis> lastActivity = {};

    static std::string_view nameOf(Service table) { return table == ServiceNetToMediaTable ? "IP" : "AT"; }
    std::string_view tableName() const { return nameOf(table); }
};

}
