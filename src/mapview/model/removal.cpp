// Taking objects out of a map.
#include "mapview/model/removal.h"

namespace norvessa::mapview {
namespace {

void dropEntries(tagSEGMENTREC& segment, size_t bridge) {
    std::erase_if(segment.entries, [=](const tagSEGBRIDGEREC& entry) { return entry.bridge == bridge; });
}

void removeBridgesIf(MapModel& model, auto doomed) {
    for (size_t index = model.bridges.size(); index-- > 0;)
        if (std::invoke(doomed, model.bridges[index]))
            vRemoveBridge(model, index);
}

void removeSegmentsIf(MapModel& model, auto doomed) {
    for (size_t index = model.segments.size(); index-- > 0;)
        if (std::invoke(doomed, model.segments[index]))
            vRemoveSegment(model, index);
}

void removeMissingLinks(MapModel& model, size_t bridge) {
    const auto missing = [](const tagPORTREC& port) { return port.state == LinkMissing; };
    for (const tagPORTREC& port : model.bridges[bridge].ports)
        if (const int segment = missing(port) ? iFindSegment(model, port.link.segment) : -1; segment >= 0)
            dropEntries(model.segments[segment], bridge);
    std::erase_if(model.bridges[bridge].ports, missing);
}

}

void vRemoveBridge(MapModel& model, size_t index) {
    for (tagSEGMENTREC& segment : model.segments) {
        dropEntries(segment, index);
        for (tagSEGBRIDGEREC& entry : segment.entries)
            entry.bridge -= entry.bridge > index;
    }
    model.bridges.erase(model.bridges.begin() + index);
}

void vRemoveSegment(MapModel& model, size_t index) {
    const tagNETADDR address = model.segments[index].address;
    for (tagBRIDGEREC& bridge : model.bridges)
        std::erase_if(bridge.ports, [&](const tagPORTREC& port) { return port.link.segment == address; });
    model.segments.erase(model.segments.begin() + index);
}

void vCleanUpMap(MapModel& model) {
    removeBridgesIf(model,
                    [](const tagBRIDGEREC& bridge) { return bridge.unknown() && bridge.ports.size() < 2; });
    removeSegmentsIf(
        model, [](const tagSEGMENTREC& segment) { return segment.unknown() && segment.entries.empty(); });
}

void removeAllRed(MapModel& model) {
    removeBridgesIf(model, &MapObject::red);
    removeSegmentsIf(model, &MapObject::red);
    std::erase_if(model.switches, std::mem_fn(&MapObject::red));
    vCleanUpMap(model);
    for (size_t bridge = 0; bridge < model.bridges.size(); ++bridge)
        removeMissingLinks(model, bridge);
}

}
