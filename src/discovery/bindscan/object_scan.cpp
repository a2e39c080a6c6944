// One stretch of a bindery scan.
#include "discovery/bindscan/object_scan.h"

#include "platform/text.h"

namespace norvessa::bindscan {
namespace {

using namespace netware;

constexpr size_t ipxAddressSize = 10;

/// Empty for an object without one. Of several value segments the last counts.
tagNETADDR addressOf(const Bindery& bindery, const ObjectInfo& object) {
    tagNETADDR address;
    uint32_t sequence = walkStart;
    while (const auto property = bindery.nextProperty(object, sequence)) {
        bool more =
            property->hasValue && equalsNoCase(property->name, addressProperty); // As NetWare compares.
        for (size_t number = 1; more; ++number) {
            const auto segment = bindery.readProperty(object, property->name, number);
            if (!segment)
                return address;
            address = tagNETADDR::fromBytes(ByteView(segment->bytes).first(ipxAddressSize));
            more = segment->more;
        }
    }
    return address;
}

std::optional<tagDISCDEVICE> recordOf(const Run& run, const ObjectInfo& object) {
    const ObjectType* const type = run.settings.typeNumbered(object.type);
    if (!type || !object.hasProperties)
        return std::nullopt;
    tagDISCDEVICE record{addressOf(run.bindery, object)};
    if (object.name.size() <= longestRecordName)
        record.name = object.name;
    if (type->deviceType.size() < sizeof record.deviceType)
        record.deviceType = type->deviceType;
    if (type->nodeIsMac)
        record.mac = record.address.node;
    return record.address.empty() ? std::nullopt : std::optional(record);
}

}

Records scanObjects(const Run& run, uint16_t type, uint32_t& lastObject, const ScanLimits& limits) {
    Records found;
    std::map<IpxNetwork, size_t> onNetwork;
    for (size_t examined = 0; examined < limits.objects; ++examined) {
        const auto object = run.bindery.nextObject(type, lastObject);
        if (!object) {
            lastObject = walkStart;
            break;
        }
        const auto record = recordOf(run, *object);
        if (record && (!limits.filter || limits.filter->contains(record->address.network)) &&
            ++onNetwork[record->address.network] <= limits.perNetwork)
            found.push_back(*record);
    }
    return found;
}

}
