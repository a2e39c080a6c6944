// A switch's table of switches.
#include "companions/setupq/switch_table.h"

#include "translator/query.h"

namespace norvessa::setupq {

GlobalBlock askSwitchTable(const tagDEVACCESS& device) {
    const QueryResult table = SnmpQuery().walk(device, {"kxSwitchAddr"});
    std::vector<tagNETADDR> switches;
    for (const Row& row : table.rows)
        if (!row.front().address().empty())
            switches.push_back(row.front().address());
    return table.ok() ? makeSwitchReply(device.address, switches) : GlobalBlock();
}

}
