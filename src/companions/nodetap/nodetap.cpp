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
    std::multimap<MacAddress, tagNETADDR> addresses;
    if (nodes.ok() && nodes.rows.empty())
        nodes = query.walk(hub, {"kxTrNodeSlotIndex", "kxTrNodePortIndex", "kxTrNodeMacAddress"});
    else if (nodes.ok())
        for (const Row& row : query.walk(hub, {"kxEnetHostMacAddress", "kxEnetHostNetAddress"}).rows)
            addresses.emplace(row[0].mac(), row[1].address());
    if (!nodes.ok() || nodes.rows.empty())
        return GlobalBlock();

    std::vector<NodeRecord> records;
    for (const Row& row : nodes.rows) {
        NodeRecord& record = records.emplace_back(recordOf(row));
        for (auto [host, end] = addresses.equal_range(record.header.mac); host != end; ++host)
            record.keys.push_back(host->second);
    }
    return packNodeData(records);
}

}

Program nodetapProgram() {
    return {"nodetap", [](const Launch& launch) { return runServer(launch, readNodes); }};
}

}
