// Discovered-device records as device records.
#include "companions/scandesk/storing.h"

#include "platform/text.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::companions {
namespace {

bool fillIn(HDEVDB db, DEVRECID device, DevAttr attribute, std::string_view unset, std::string_view found) {
    std::string held;
    return vGetDevAttr(db, device, attribute, held) &&
           (found.empty() || held != unset || vSetDevAttr(db, device, attribute, found));
}

/// Giving a second device the same MAC address would merge the two, and lose one network address.
bool fillInMac(HDEVDB db, DEVRECID device, const MacAddress& found) {
    MacAddress held{};
    vGetDevAttr(db, device, DA_MACADDR, held);
    return found == MacAddress() || held != MacAddress() || lGetDevRecByMac(db, found) != 0 ||
           vSetDevAttr(db, device, DA_MACADDR, found);
}

bool store(HDEVDB db, const scankit::tagDISCDEVICE& record) {
    const DEVRECID device = findOrAddDevice(db, record.address);
    return device != 0 && fillIn(db, device, DA_NAME, "", record.name.view()) &&
           fillIn(db, device, DA_CLASS, "UNKNOWN", toUpper(record.deviceType.view())) &&
           fillInMac(db, device, record.mac);
}

}

bool storeDevices(std::span<const scankit::tagDISCDEVICE> records) {
    DevDb db(DevDb::Update);
    return db.ok() && std::ranges::all_of(records, [&](const auto& record) { return store(db, record); }) &&
           db.commit();
}

}
