// A flat network described once, from which every agent's map, topology and switch tables are filled.
#pragma once

#include "simnet/agents.h"

namespace norvessa::simnet {

/// Change the lists as you like, then publish again. Mistakes throw std::invalid_argument.
struct FlatNetwork {
    struct Node {
        tagNETADDR address; ///< A bridge may have none, and then has no agent.
        std::string model;  ///< Of the device kind table; empty for a station, which has no agent.
        std::string name;

        /// Locally administered, and made from the address.
        MacAddress mac() const;
    };
    /// Where something is plugged into a hub.
    struct Outlet {
        tagNETADDR hub;
        uint8_t slot = 0;
        uint8_t port = 0;
    };
    struct Station : Node {
        Outlet outlet;
    };
    struct Segment {
        tagNETADDR address; ///< That of one of its hubs; for a remote link any address that nothing else has.
        std::string type;   ///< As kxMapSegmentType names it.
        int ring = 0;
        std::vector<Node> hubs;
        std::vector<Station> stations;
    };
    struct Port {
        tagNETADDR segment;
        Outlet outlet;
    };
    struct Bridge : Node {
        std::string type;   ///< As kxMapBridgeType names it.
        std::string status; ///< As kxMapBridgeStatus names it.
        std::vector<Port> ports;
    };

    std::vector<Segment> segments;
    std::vector<Bridge> bridges;
    std::vector<Node> switches;

    explicit FlatNetwork(std::string_view text = "") { add(text); }

    /// Adds lines such as these. Outlets are given out in order; the first hub is the representative.
    ///   segment 10.0.1.1 [type=ethernet|ring4|ring16|remote] [ring=16]
    ///   hub 10.0.1.1 [model=M3E] [name="First floor"]        on the last segment
    ///   station 10.0.1.101 [name=anna]                       at the last hub
    ///   bridge 10.0.1.201 SEGMENT... [type=local] [status=standby] [model=B4E] [name=b1]   "-": no address
    ///   switch 10.0.1.250 [model=S7E] [name=core]
    void add(std::string_view text);
    void removeBridge(const tagNETADDR& address);

    /// Adds the agents that are missing, each hub with its stations, and fills every agent's map, topology
    /// and switch tables anew. Hubs that are silent at this moment are in no table, as nobody hears them.
    void publish(Agents& agents) const;
    /// The hubs, bridges and switches as `norvessa devices import` reads them.
    std::string deviceList() const;

private:
    std::map<tagNETADDR, int> outletsTaken_;
    Outlet nextOutlet(const tagNETADDR& hub);
    void addLine(const std::string& line);
};

}
