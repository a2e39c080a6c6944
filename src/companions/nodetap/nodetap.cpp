// NODETAP. Token-ring hubs know their stations by MAC address alone; Ethernet hubs also by network address.
#include "companions/nodetap/nodetap.h"

#include "services/launch/server_launch.h"
#include "shared/node_data.h"
#include "translator/query.h"

namespace norvessa::companions {
namespace {

enum NodeColumn { Slot, Port, Mac, Status };

NodeRecord recordOf(const Row& row) {
    NodeRecord record{{row[Mac].mac(), static_cast<uint8_t>(row[Slot].value.number),
                       static_cast<uint8_t>(row[Port].value.number)}};
    record.header.skipped = row.size() > Status && row[Status].text() == "inactive";
    return record;
}

GlobalBlock readNodes(const tagDEVACCESS& hub) {
    SnmpQuery query;
    QueryResult nodes = query.walk(
        hub, {"kxEnetNodeSlotIndex", "kxEnetNodePortIndex", "kxEnetNodeMacAddress", "kxEnetNodeStatus"});
    const bool ethernet = !nodes.rows.empty();
    if (nodes.ok() && !ethernet)
        nodes = query.walk(hub, {"kxTrNodeSlotIndex", "kxTrNodePortIndex", "kxTrNodeMacAddress"});
    // The stations that a broken-off table gave still get their addresses.
    bool whole = nodes.ok();
    std::multimap<MacAddress, tagNETADDR> addresses;
    if (ethernet) {
        const QueryResult hosts = query.walk(hub, {"kxEnetHostMacAddress", "kxEnetHostNetAddress"});
        whole = whole && hosts.ok();
        for (const Row& row : hosts.rows)
            addresses.emplace(row[0].mac(), row[1].address());
    }
    // A hub whose tables are whole and empty has no data; one whose table failed before its first row still
    // gives a block, with no station, that says so.
    if (whole && nodes.rows.empty())
        return GlobalBlock();

    // A table that broke off still gives the stations read before, and says that there were more.
    std::vector<NodeRecord> records;
    for (const Row& row : nodes.rows) {
        NodeRecord& record = records.emplace_back(recordOf(row));
        for (auto [host, end] = addresses.equal_range(record.header.mac); host != end; ++host)
            record.keys.push_back(host->second);
    }
    return packNodeData(records, !whole);
}

}

Program nodetapProgram() {
    return {"nodetap", [](const Launch& launch) { return runServer(launch, readNodes); }};
}

}
