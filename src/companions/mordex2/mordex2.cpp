// mordex2.
#include "companions/mordex2/mordex2.h"

#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/device_access.h"
#include "translator/query.h"

namespace norvessa::companions {
namespace {

/// An agent serves one of these.
constexpr const char* addressColumns[] = {"kxEnetTopAddr", "kxRingTopAddr", "kxM9EnetTopAddr",
                                          "kxM9RingTopAddr", "kxMstTopAddr"};

std::vector<tagNETADDR> nmmsOf(const Launch& launch) {
    std::vector<tagNETADDR> nmms;
    for (const std::string& word : launch.arguments) {
        if (word.starts_with("-n"))
            nmms.push_back(tagNETADDR::parse(word.substr(2)).value_or(tagNETADDR{}));
        const GlobalBlock list(word.starts_with("-i") ? parseNumber<HGLOBAL>(word.substr(2)).value_or(0) : 0);
        const Locked addresses = list.lock();
        std::ranges::copy(addresses.asArray<tagNETADDR>(), std::back_inserter(nmms));
    }
    std::erase_if(nmms, std::not_fn(bNmIsAddrValid));
    return nmms;
}

QueryResult readTopology(SnmpQuery& query, const tagNETADDR& nmm) {
    const tagDEVACCESS access = deviceAccessOf(nmm);
    QueryResult table;
    for (const char* column : addressColumns)
        if (table = query.walk(access, {column}); !table.ok() || !table.rows.empty())
            break;
    return table;
}

bool addDevices(const std::vector<Row>& rows) {
    DevDb db(DevDb::Update);
    for (const Row& row : rows)
        if (db.ok() && bNmIsAddrValid(row.front().address()))
            vAddDevByNetAddr(db, row.front().address());
    return db.commit();
}

int mordex2Main(const Launch& launch) {
    const std::vector<tagNETADDR> nmms = nmmsOf(launch);
    SnmpQuery query;
    bool complete = !nmms.empty();
    for (const tagNETADDR& nmm : nmms) {
        const QueryResult table = readTopology(query, nmm);
        complete = table.ok() && addDevices(table.rows) && complete;
    }
    return complete ? 0 : 1;
}

}

Program mordex2Program() {
    return {"mordex2", mordex2Main};
}

}
