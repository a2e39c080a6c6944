// Storing a configured device in the device database.
#include "bootcfg/agentset/device_store.h"

#include "bootcfg/agentset/cfg_file.h"
#include "bootcfg/agentset/settings.h"
#include "platform/files.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::bootcfg {
namespace {

/// The record of the configured address, else one made for it. A hub may answer at several addresses, each
/// with a record of its own and the same MAC address, and replaced hardware takes over the address of the
/// old: so no other address's record is given this address. Only a record that knew the device by its MAC
/// address alone takes the address rather than stay beside the new one.
DEVRECID recordOf(HDEVDB db, const MacAddress& mac, const tagNETADDR& address) {
    if (const DEVRECID atAddress = lGetDevRecByNetAddr(db, address))
        return atAddress;
    const DEVRECID byMac = lGetDevRecByMac(db, mac);
    tagNETADDR known;
    if (byMac != 0 && vGetDevAttr(db, byMac, DA_NETADDR, known) && known.empty())
        return vSetDevAttr(db, byMac, DA_NETADDR, address) ? byMac : 0;
    return findOrAddDevice(db, address);
}

/// An interface without an address is known by its MAC address.
DEVRECID recordOf(HDEVDB db, const MacAddress& mac) {
    return vAddDevByMac(db, mac) ? lGetDevRecByMac(db, mac) : 0;
}

/// Without `communities`, the device keeps those that it has.
bool storeInterface(HDEVDB db, const tagDEVSETUP& setup, size_t index,
                    const std::optional<Communities>& communities) {
    const MacAddress& mac = setup.mac[index];
    if (mac == MacAddress{})
        return true;
    const tagNETADDR& address = setup.ip[index].empty() ? setup.ipx[index] : setup.ip[index];
    const DEVRECID device = address.empty() ? recordOf(db, mac) : recordOf(db, mac, address);
    return device != 0 && vSetDevAttr(db, device, DA_MACADDR, mac) &&
           (!communities || (vSetDevAttr(db, device, DA_RDCOMMUNITY, communities->read) &&
                             vSetDevAttr(db, device, DA_WRCOMMUNITY, communities->write))) &&
           vSetDevAttr(db, device, DA_CFGFILE, setup.cfgPath.view()) &&
           vSetDevAttr(db, device, DA_IMAGEFILE, setup.imagePath.view());
}

/// Without `keep`, what was stored is undone.
bool storeDevice(const tagDEVSETUP& record, bool keep) {
    DevDb db(DevDb::Update);
    if (!db.ok()) {
        if (ModuleSettings().debug)
            outputDebugString(db > 0 ? "Cannot read lock Dev DB\n" : "Cannot open Dev DB\n");
        return false;
    }
    const bool several = record.multiInterface == 1;
    const auto cfg = readFile(inHomeIfBare(record.cfgPath.view())); // A bare name means the home.
    const auto communities = cfg ? std::optional(assignedCommunities(*cfg, several)) : std::nullopt;
    for (size_t i = 0; i < (several ? mostInterfaces : 1); ++i)
        if (!storeInterface(db, record, i, communities))
            return false;
    return !keep || db.commit();
}

}

bool canStoreDevice(const tagDEVSETUP& record) {
    return storeDevice(record, false);
}

int SAVEDEVICERECORD(const tagDEVSETUP* record) {
    return record && storeDevice(*record, true);
}

}
