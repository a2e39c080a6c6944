// The device kind table.
#include "services/core/device_kinds.h"

#include "platform/shipped.h"
#include "platform/text.h"

namespace norvessa::inline services {
namespace {

std::vector<DeviceKind> readTable() {
    std::vector<DeviceKind> kinds;
    for (const std::string& line : dataLines(shippedFile("device_kinds.txt"))) {
        const auto words = splitWords(line);
        kinds.push_back({parseOid(words.at(0)).value(),
                         static_cast<MediaKind>(leadingNumber(words.at(1))),
                         words.at(2),
                         words.at(3),
                         words.at(4),
                         words.at(5),
                         {words.begin() + 6, words.end()}});
    }
    return kinds;
}

}

const std::vector<DeviceKind>& deviceKinds() {
    static const std::vector<DeviceKind> kinds = readTable();
    return kinds;
}

const DeviceKind* findDeviceKind(const Oid& sysObjectId) {
    const auto found = std::ranges::find(deviceKinds(), sysObjectId, &DeviceKind::sysObjectId);
    return found == deviceKinds().end() ? nullptr : &*found;
}

bool bGetOidAttr(const Oid& sysObjectId, std::string_view attribute, std::string& text) {
    const DeviceKind* const kind = findDeviceKind(sysObjectId);
    if (kind && attribute == "Media")
        text = std::to_string(kind->media);
    else if (kind && attribute == "DeviceType")
        text = kind->deviceType;
    else if (kind && attribute == "QNDXDBType")
        text = kind->dbType;
    else
        return false;
    return true;
}

bool bNmOidToDevKind(const Oid& sysObjectId, tagDEVKIND& kind) {
    const DeviceKind* const found = findDeviceKind(sysObjectId);
    if (found)
        kind = {found->media, static_cast<uint16_t>(found - deviceKinds().data())};
    return found != nullptr;
}

bool bNmMatchModel(std::string_view pattern, std::string_view deviceType) {
    return std::ranges::any_of(deviceKinds(), [&](const DeviceKind& kind) {
        return kind.deviceType == deviceType &&
               (equalsNoCase(kind.series, pattern) || equalsNoCase(kind.model, pattern));
    });
}

}
