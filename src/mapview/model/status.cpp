// The overall status of a map, and trap colouring.
#include "mapview/model/status.h"

namespace norvessa::mapview {
namespace {

MapStatus statusFromMembers(const tagSEGMENTREC& segment) {
    const size_t active = std::ranges::count(segment.members, StatusActive, &tagMEMBERREC::status);
    return active == segment.members.size() ? StatusActive : active > 0 ? StatusFaultBelow : StatusTrapRed;
}

bool colourMembers(MapModel& model, const tagNETADDR& address, MapStatus status) {
    bool found = false;
    for (tagSEGMENTREC& segment : model.segments) {
        for (tagMEMBERREC& member : segment.members) {
            if (member.address != address)
                continue;
            found = true;
            if (segment.status != StatusCritical) {
                member.status = status;
                segment.status = statusFromMembers(segment);
            }
        }
    }
    return found;
}

bool colourBridges(MapModel& model, const tagNETADDR& address, MapStatus status) {
    bool found = false;
    for (tagBRIDGEREC& bridge : model.bridges) {
        if (bridge.address != address || address.empty())
            continue;
        found = true;
        bridge.status =
            status == StatusActive && bridge.reportedStatus == StatusStandby ? StatusStandby : status;
    }
    return found;
}

}

MapStatus overallStatus(const MapModel& model) {
    int counted = 0;
    int red = 0;
    bool faulty = false;
    bool changed = false;
    const auto count = [&](const MapObject& object) {
        ++counted;
        red += object.red();
    };
    for (const tagSEGMENTREC& segment : model.segments) {
        if (!segment.unknown())
            count(segment);
        faulty |= !segment.unknown() && segment.status == StatusFaultBelow;
        changed |= segment.changed != 0;
    }
    for (const tagBRIDGEREC& bridge : model.bridges) {
        if (!bridge.address.empty() || bridge.status == StatusCritical)
            count(bridge);
        faulty |= std::ranges::count(bridge.ports, LinkMissing, &tagPORTREC::state) > 0;
    }
    if (counted > 0 && red == counted)
        return StatusCritical;
    return red > 0 || faulty ? StatusFaultBelow : changed ? StatusChanged : StatusActive;
}

void vApplyTrapColour(MapModel& model, const tagNETADDR& address, TrapColour colour) {
    const MapStatus status = colour == TrapColour::Green ? StatusActive : StatusTrapRed;
    if (colourMembers(model, address, status) || colourBridges(model, address, status))
        return;
    for (tagSWITCHREC& object : model.switches)
        if (object.address == address)
            object.status = status;
}

}
