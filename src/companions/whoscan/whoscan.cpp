// whoscan.
#include "companions/whoscan/whoscan.h"

#include "platform/text.h"
#include "services/devdb/device_access.h"
#include "services/devdb/unitrecs.h"
#include "translator/query.h"

namespace norvessa::companions {
namespace {

/// Most stations run no agent, and their time-outs must not add up.
constexpr size_t stationsAtOnce = 25;

struct Work {
    std::vector<tagNETADDR> stations;
    size_t next = 0;
    bool stored = true;
};

std::vector<tagNETADDR> namelessStations() {
    const DevDb db;
    std::vector<tagNETADDR> stations;
    tagNETADDR address;
    for (DEVRECID record = lNextDevRec(db, address, true); record != 0;
         record = lNextDevRec(db, address, false))
        if (std::string text;
            vGetDevAttr(db, record, DA_CLASS, text) && text == "UNKNOWN" && !bGetNodeName(db, address, text))
            stations.push_back(address);
    return stations;
}

void nameStations(Work& work) {
    SnmpQuery query;
    while (work.next < work.stations.size() && !desktopEnding()) {
        const tagNETADDR station = work.stations[work.next++];
        const QueryResult answer = query.get(deviceAccessOf(station), {"sysName"});
        if (answer.ok() && !setObjectName(DevDb(), station, KindBox, trim(answer.rows[0][0].text())))
            work.stored = false;
    }
}

int whoscanMain(const Launch& launch) {
    if (launch.previousInstance != 0)
        return 0;
    const auto work = std::make_shared<Work>(Work{namelessStations()});
    std::vector<TaskId> askers;
    while (askers.size() < stationsAtOnce && work->next < work->stations.size())
        askers.push_back(startTask("whoscan asker", [work] {
            nameStations(*work);
            return 0;
        }));
    waitUntil([&] { return std::ranges::none_of(askers, isTask); });
    return work->stored ? 0 : 1;
}

}

Program whoscanProgram() {
    return {"whoscan", whoscanMain};
}

}
