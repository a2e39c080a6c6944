// STATNDB.
#include "services/statndb/statndb.h"

#include "platform/programs.h"
#include "services/core/nmcore.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::inline services {
namespace {

struct LastDecomposed {
    tagNETADDR hub;
};

bool store(HDEVDB db, const NodeRecord& station) {
    if (station.keys.empty())
        return vAddDevByMac(db, station.header.mac);
    for (const tagNETADDR& key : station.keys) {
        if (!bNmIsAddrValid(key))
            continue;
        // A station that was known by its MAC address alone keeps its record, unless its address has one:
        // merging the two would replace that record, and HOSTLINK would hear of the address as removed.
        const DEVRECID byMac = lGetDevRecByMac(db, station.header.mac);
        tagNETADDR known;
        const bool adopts =
            vGetDevAttr(db, byMac, DA_NETADDR, known) && known.empty() && !bHasDevNetAddr(db, key);
        if (!(adopts && vSetDevAttr(db, byMac, DA_NETADDR, key)) &&
            !vSetDevAttr(db, findOrAddDevice(db, key), DA_MACADDR, station.header.mac))
            return false;
    }
    return true;
}

uint16_t bDecomposeMap(HGLOBAL hubBlock, HGLOBAL nodeData) {
    const auto hub = readBlock<tagDEVACCESS>(hubBlock);
    DevDb db(DevDb::Update);
    const auto storeOne = [&](const NodeRecord& station) { return store(db, station); };
    if (!hub || !db.ok() || !std::ranges::all_of(unpackNodeData(nodeData), storeOne) || !db.commit())
        return 0;
    taskState<LastDecomposed>().hub = hub->address;
    return 1;
}

uint8_t byCheckDecompStatus(const tagDEVACCESS& hub) {
    return taskState<LastDecomposed>().hub == hub.address ? decompositionFinished : 0;
}

}

void registerStatndb() {
    registerModule(
        {"STATNDB", {{"bDecomposeMap", &bDecomposeMap}, {"byCheckDecompStatus", &byCheckDecompStatus}}});
}

}
