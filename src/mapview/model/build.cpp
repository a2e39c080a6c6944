// Merging a topology reply into a map.
#include "mapview/model/build.h"

#include "mapview/model/placement.h"
#include "mapview/model/removal.h"

namespace norvessa::mapview {
namespace {

constexpr uint16_t tokenRingMedia = 3;
constexpr uint8_t ringPlaceholderKind = 128;

void markAsNotReported(MapModel& model) {
    model.forEachObject([](MapObject& object) { object.status = StatusCritical; });
    for (tagBRIDGEREC& bridge : model.bridges)
        for (tagPORTREC& port : bridge.ports)
            port.state = port.state == LinkMissing ? LinkLongMissing : LinkMissing;
    for (tagSEGMENTREC& segment : model.segments)
        segment.changed = 0;
}

/// Remote links are told apart by their order, because their addresses change from reply to reply.
bool isPartner(const tagPORTREC& port, const tagTOPOPORT& reported) {
    return reported.type == SegmentRemote ? port.link.type == SegmentRemote && port.state == LinkMissing
                                          : port.link.segment == reported.segment;
}

/// Null when the bridge has no port that the reported one stands for.
tagPORTREC* partnerOf(tagBRIDGEREC& bridge, const tagTOPOPORT& reported) {
    const auto port = std::ranges::find_if(
        bridge.ports, [&](const tagPORTREC& known) { return isPartner(known, reported); });
    return port == bridge.ports.end() ? nullptr : &*port;
}

/// A bridge without an address is known by its ports.
bool isSameBridge(const tagBRIDGEREC& bridge, const TopoBridge& reported) {
    if (!reported.address.empty())
        return bridge.address == reported.address;
    const auto hasPartner = [&](const tagTOPOPORT& link) {
        return std::ranges::any_of(bridge.ports, [&](const tagPORTREC& port) {
            return port.state == LinkMissing && isPartner(port, link);
        });
    };
    return bridge.address.empty() && !bridge.ports.empty() && std::ranges::all_of(reported.ports, hasPartner);
}

/// Lets a placed pseudo-segment keep its place under its new address.
void exchangeAddresses(MapModel& model, const tagNETADDR a, const tagNETADDR b) {
    const auto exchange = [&](tagNETADDR& address) {
        address = address == a ? b : address == b ? a : address;
    };
    for (tagBRIDGEREC& bridge : model.bridges)
        if (bridge.hasPlace())
            for (tagPORTREC& port : bridge.ports)
                exchange(port.link.segment);
    for (tagSEGMENTREC& segment : model.segments) {
        if (!segment.hasPlace())
            continue;
        exchange(segment.address);
        for (tagSEGBRIDGEREC& entry : segment.entries)
            exchange(entry.segment);
    }
}

/// The segment of a reported port, now known to be there; null when the map lacks it.
tagSEGMENTREC* confirmSegment(MapModel& model, const tagTOPOPORT& port) {
    const int index = iFindSegment(model, port.segment);
    if (index < 0)
        return nullptr;
    tagSEGMENTREC& segment = model.segments[index];
    segment.type = port.type;
    segment.byte13 = port.byte14;
    segment.status = StatusActive;
    return &segment;
}

class Merger {
public:
    explicit Merger(MapModel& model) : model_(model), wasEmpty_(model.empty()) {}

    bool complete() const { return complete_; }
    bool wasEmpty() const { return wasEmpty_; }

    void mergeBridge(const TopoBridge& reported) {
        const auto same = [&](const tagBRIDGEREC& bridge) { return isSameBridge(bridge, reported); };
        const auto found = wasEmpty_ ? model_.bridges.end() : std::ranges::find_if(model_.bridges, same);
        const bool isNew = found == model_.bridges.end();
        const size_t index = found - model_.bridges.begin();
        if (isNew &&
            !append(model_.bridges, {{reported.address}, reported.kind, reported.mac, reported.type}))
            return;
        tagBRIDGEREC& bridge = model_.bridges[index];
        bridge.kind = reported.kind;
        bridge.status = bridge.reportedStatus = reported.status;
        for (const tagTOPOPORT& port : reported.ports) {
            if (tagPORTREC* const known = isNew ? nullptr : partnerOf(bridge, port))
                updatePort(*known, port);
            else if (!addPort(index, reported, port))
                return; // The bridge has no room for more ports.
        }
    }

    void mergeSwitch(const ListedSwitch& listed) {
        const auto found = std::ranges::find(model_.switches, listed.address, &MapObject::address);
        if (found == model_.switches.end()) {
            append(model_.switches, {{listed.address, "", listed.status}});
            return;
        }
        found->name.clear();
        found->status = listed.status;
    }

private:
    template <class T>
    bool append(std::vector<T>& list, T element) {
        const bool taken = appendCounted(list, std::move(element));
        complete_ = complete_ && taken;
        return taken;
    }

    void updatePort(tagPORTREC& port, const tagTOPOPORT& reported) {
        if (port.link.segment != reported.segment)
            exchangeAddresses(model_, port.link.segment, reported.segment);
        port.link = reported;
        port.state = LinkPresent;
        confirmSegment(model_, reported);
    }

    /// `port` is one of the ports of `reported`. False when the bridge has no room for it.
    bool addPort(uint8_t bridge, const TopoBridge& reported, const tagTOPOPORT& port) {
        if (!append(model_.bridges[bridge].ports, {port}))
            return false;
        tagSEGMENTREC* segment = confirmSegment(model_, port);
        if (!segment &&
            append(model_.segments, {{port.segment, "", port.segmentStatus}, port.type, port.byte14}))
            segment = &model_.segments.back();
        for (const tagTOPOPORT& other : reported.ports)
            if (segment && &other != &port)
                append(segment->entries, {bridge, other.segment});
        return true;
    }

    MapModel& model_;
    const bool wasEmpty_;
    bool complete_ = true;
};

/// An entry for a segment that no port named ends the list.
void takeMembers(MapModel& model, const tagTOPOREPLY& reply) {
    for (const TopoSegment& reported : reply.segments) {
        const int index = iFindSegment(model, reported.address);
        if (index < 0)
            return;
        model.segments[index].members.clear();
        for (const tagNETADDR& address : countable(reported.members))
            model.segments[index].members.push_back({address});
    }
}

/// A network of one segment is reported as a placeholder bridge to a placeholder segment. On a new map
/// the real segment then takes the corner, unless a switch is there already; later it stays where the
/// operator put it.
void dropPlaceholders(MapModel& model, const tagTOPOREPLY& reply, bool newMap) {
    const bool single = (model.bridges.size() == 1 && model.segments.size() == 2) ||
                        (reply.bridges.size() == 1 && reply.segments.size() == 1);
    if (!single || model.bridges.empty() || model.segments.empty())
        return;
    const tagBRIDGEREC& bridge = model.bridges.back();
    const tagSEGMENTREC& segment = model.segments.front();
    const bool placeholder = bridge.type == BridgePlaceholder ||
                             (reply.media == tokenRingMedia && bridge.kind == ringPlaceholderKind);
    if (!placeholder || !bridge.address.empty() || !segment.address.empty() ||
        segment.type != SegmentPlaceholder)
        return;
    vRemoveBridge(model, model.bridges.size() - 1);
    vRemoveSegment(model, 0);
    if (newMap && !model.segments.empty() && !model.isSymbolOn(firstPlace))
        model.segments.front().place = firstPlace;
}

void settleStates(MapModel& model) {
    for (tagBRIDGEREC& bridge : model.bridges)
        for (tagPORTREC& port : bridge.ports)
            if (port.state == LinkLongMissing)
                port.state = LinkMissing;
    for (tagSEGMENTREC& segment : model.segments)
        for (tagMEMBERREC& member : segment.members)
            member.status = segment.status;
}

}

bool mergeTopology(MapModel& model, const tagTOPOREPLY& reply, std::span<const ListedSwitch> switches) {
    Merger merger(model);
    markAsNotReported(model);
    for (const TopoBridge& bridge : reply.bridges)
        merger.mergeBridge(bridge);
    takeMembers(model, reply);
    for (const ListedSwitch& listed : switches)
        merger.mergeSwitch(listed);
    vOrderSegments(model);
    vPlaceObjects(model);
    dropPlaceholders(model, reply, merger.wasEmpty());
    settleStates(model);
    return merger.complete();
}

}
