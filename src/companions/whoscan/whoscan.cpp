// whoscan.
#include "companions/whoscan/whoscan.h"

#include "platform/text.h"
#include "services/devdb/device_access.h"
#include "services/devdb/unitrecs.h"
#include "translator/query.h"

namespace norvessa::companions {
namespace {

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

int whoscanMain(const Launch& launch) {
    if (launch.previousInstance != 0)
        return 0;
    SnmpQuery query;
    bool stored = true;
    for (const tagNETADDR& station : namelessStations())
        if (const QueryResult answer = query.get(deviceAccessOf(station), {"sysName"}); answer.ok())
            stored = setObjectName(DevDb(), station, KindBox, trim(answer.rows[0][0].text())) && stored;
    return stored ? 0 : 1;
}

}

Program whoscanProgram() {
    return {"whoscan", whoscanMain};
}

}
