// Storing a configured device in the device database.
#include "bootcfg/agentset/cfg_file.h"
#include "bootcfg/agentset/settings.h"
#include "platform/files.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::bootcfg {
namespace {

/// Without `communities`, the device keeps those that it has.
bool storeInterface(HDEVDB db, const tagDEVSETUP& setup, size_t index,
                    const std::optional<Communities>& communities) {
    const MacAddress& mac = setup.mac[index];
    if (mac == MacAddress{})
        return true;
    const DEVRECID device = bFindDevByMac(db, mac) || vAddDevByMac(db, mac) ? lGetDevRecByMac(db, mac) : 0;
    const tagNETADDR& address = setup.ip[index].empty() ? setup.ipx[index] : setup.ip[index];
    return (address.empty() || vSetDevAttr(db, device, DA_NETADDR, address)) &&
           (!communities || (vSetDevAttr(db, device, DA_RDCOMMUNITY, communities->read) &&
                             vSetDevAttr(db, device, DA_WRCOMMUNITY, communities->write))) &&
           vSetDevAttr(db, device, DA_CFGFILE, setup.cfgPath.view()) &&
           vSetDevAttr(db, device, DA_IMAGEFILE, setup.imagePath.view());
}

}

int SAVEDEVICERECORD(const tagDEVSETUP* record) {
    if (!record)
        return 0;
    DevDb db(DevDb::Update);
    if (!db.ok()) {
        if (ModuleSettings().debug)
            outputDebugString(db > 0 ? "Cannot read lock Dev DB\n" : "Cannot open Dev DB\n");
        return 0;
    }
    const bool several = record->multiInterface == 1;
    const auto cfg = readFile(record->cfgPath.view());
    const auto communities = cfg ? std::optional(assignedCommunities(*cfg, several)) : std::nullopt;
    for (size_t i = 0; i < (several ? mostInterfaces : 1); ++i)
        if (!storeInterface(db, *record, i, communities))
            return 0;
    return db.commit();
}

}
