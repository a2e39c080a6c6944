// vestrel. The platform's routers are its objects of type ROUTER; its subnets are the networks of all its
// IP objects.
#include "companions/vestrel/vestrel.h"

#include "services/core/nmcore.h"
#include "services/hostrecs/hostrecs.h"
#include "shared/hub_discovery.h"

#include <set>

namespace norvessa::companions {
namespace {

struct ArpWindow {
    HWND handle = 0;
};

tagNETADDR subnetOf(const tagNETADDR& address) {
    tagNETADDR mask;
    return address.family == FamilyIp && bNmGetSubnetMask(mask) ? networkPart(address, mask) : tagNETADDR{};
}

template <class Record>
uint16_t deliver(HWND window, MessageId message, tagNETADDR (*pick)(const tagHXOBJECTREC&)) {
    std::set<tagNETADDR> addresses;
    for (const tagHXOBJECTREC& object : listHostObjects().value_or(std::vector<tagHXOBJECTREC>()))
        if (const tagNETADDR address = pick(object); address.family == FamilyIp)
            addresses.insert(address);
    for (Record record; const tagNETADDR& address : addresses) {
        record.address = address;
        sendMessage(window != 0 ? window : taskState<ArpWindow>().handle, message, 0, toLParam(&record));
    }
    return !addresses.empty();
}

uint16_t uiSetARPWindowHandle(HWND window) {
    taskState<ArpWindow>().handle = window;
    return 1;
}

uint16_t uiGetSubnetListFromPlatformDB(HWND window) {
    return deliver<tagARPSUBNET>(window, WM_ARP_SUBNET,
                                 [](const tagHXOBJECTREC& object) { return subnetOf(object.address); });
}

uint16_t uiGetRouterListFromPlatformDB(HWND window) {
    return deliver<tagARPROUTER>(window, WM_ARP_ROUTER, [](const tagHXOBJECTREC& object) {
        return object.type.view() == "ROUTER" ? object.address : tagNETADDR{};
    });
}

/// Every IP subnet has one, never 0.
uint16_t uiGetSegmentIDForDevice(const tagNETADDR& address, uint32_t& segment) {
    segment = address.family == FamilyIp ? std::max<uint32_t>(subnetOf(address).ip(), 1) : 0;
    return segment != 0;
}

uint16_t uiAddToPlatformDB(const tagNETADDR& address, const MacAddress&, std::string_view deviceClass,
                           uint16_t level, uint32_t, std::string_view, const tagXLTROID& sysObjectId) {
    // Adding what is there would count as a change, which turns the device's polling off.
    if (tagHXOBJECTREC known; HostDb().bReadHostObject(address, known) && known.change != DBCHG_DELETE &&
                              (deviceClass.empty() || known.type.view() == deviceClass))
        return 1;
    tagHXOBJECTREC object{.address = address, .agentFlag = level};
    object.type = deviceClass.empty() ? "UNKNOWN" : deviceClass;
    object.setSysObjectId(sysObjectId.oid());
    return addHostObjects({&object, 1}).empty();
}

}

void registerVestrel() {
    registerModule({"vestrel",
                    {{"uiSetARPWindowHandle", &uiSetARPWindowHandle},
                     {"uiGetSubnetListFromPlatformDB", &uiGetSubnetListFromPlatformDB},
                     {"uiGetRouterListFromPlatformDB", &uiGetRouterListFromPlatformDB},
                     {"uiGetSegmentIDForDevice", &uiGetSegmentIDForDevice},
                     {"uiAddToPlatformDB", &uiAddToPlatformDB}}});
}

}
