// tressan.
#include "companions/tressan/tressan.h"

#include "platform/boxes.h"
#include "platform/ini.h"
#include "services/core/community_list.h"
#include "services/devdb/device_access.h"
#include "services/devdb/unitrecs.h"
#include "shared/hub_discovery.h"
#include "translator/query.h"

#include <fmt/format.h>

namespace norvessa::companions {
namespace {

std::vector<tagNETADDR> listedAddresses(const Launch& launch) {
    const auto option = std::ranges::find_if(launch.arguments,
                                             [](const std::string& word) { return word.starts_with("-f"); });
    const IniFile list(option == launch.arguments.end() ? "" : option->substr(2));
    std::vector<tagNETADDR> addresses;
    const int count =
        std::min<int>(list.number(tressanSection, "Number", 0), list.keys(tressanSection).size());
    for (int i = 1; i <= count; ++i)
        if (const auto address = tagNETADDR::parse(list.text(tressanSection, fmt::format("Device{}", i))))
            addresses.push_back(*address);
    return addresses;
}

bool storeAndAnnounce(const tagNETADDR& address, const std::string& community) {
    DevDb db(DevDb::Update);
    return db.ok() && vSetDevAttr(db, findOrAddDevice(db, address), DA_RDCOMMUNITY, community) &&
           db.commit() &&
           postMessage(HWND_BROADCAST, WM_QNDX_DB_CHANGE, KindCommunityFound, lFindDescRec(db, address));
}

bool findCommunity(SnmpQuery& query, const tagNETADDR& address, const std::vector<std::string>& communities) {
    tagDEVACCESS access = deviceAccessOf(address);
    for (const std::string& community : communities) {
        access.community = community;
        if (query.get(access, {"sysObjectID"}).ok())
            return storeAndAnnounce(address, community);
    }
    return false;
}

int tressanMain(const Launch& launch) {
    const std::string title = "Multiple Community String Utility";
    const HWND window = createWindow({"Tressan", title});
    const std::vector<tagNETADDR> addresses = listedAddresses(launch);
    const std::vector<std::string> communities = bReadCommunityStrings().communities;
    size_t found = 0;
    for (SnmpQuery query; const tagNETADDR& address : addresses)
        found += isWindow(window) && findCommunity(query, address, communities);
    postMessage(HWND_BROADCAST, WM_TRESSAN_COMPLETE);
    if (std::ranges::count(launch.arguments, "-g0") == 0)
        messageBox(0, fmt::format("A community was found for {} of {} devices.", found, addresses.size()),
                   title, BoxIcon::Information);
    return 0;
}

}

Program tressanProgram() {
    return {"tressan", tressanMain};
}

}
