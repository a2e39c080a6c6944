// Segment discovery and the search for hubs on each segment.
#include "discovery/bindscan/segments.h"

#include "discovery/bindscan/object_scan.h"
#include "platform/text.h"
#include "shared/discovery_results.h"

namespace norvessa::bindscan {
namespace {

using netware::Diagnostics;

constexpr size_t enoughSegments = 255;

Records querySegments(const Run& run, std::string_view name, const tagNETADDR& target) {
    run.log.server(texts::retrievingSegments, name);
    const auto node = target.empty() ? std::nullopt : Diagnostics::begin(run.network, target);
    const uint8_t router =
        node ? node->findComponent(Diagnostics::routerComponent) : Diagnostics::noComponent;
    Records segments;
    for (bool more = router != Diagnostics::noComponent; more && segments.size() < enoughSegments;) {
        const auto networks = node->knownNetworks(router, segments.size());
        for (const netware::IpxNetwork& network : networks)
            segments.emplace_back(tagDISCDEVICE{{FamilyIpx, network}}).deviceType = segmentDeviceType;
        more = networks.size() == Diagnostics::networksPerFetch;
    }
    return segments;
}

Networks segmentsShortOfHubs(const Records& segments, const Records& hubs, size_t wanted) {
    const auto networkOf = [](const tagDISCDEVICE& record) { return record.address.network; };
    Networks networks;
    for (const tagDISCDEVICE& segment : segments)
        if (std::cmp_less(std::ranges::count(hubs, networkOf(segment), networkOf), wanted))
            networks.insert(networkOf(segment));
    return networks;
}

}

Records discoverSegments(const Run& run, const Records& servers) {
    const std::string first = run.bindery.fileServerName(run.bindery.defaultConnection());
    const auto isFirst = [&](const tagDISCDEVICE& server) {
        return !first.empty() && equalsNoCase(server.name.view(), first);
    };
    Records segments;
    if (!first.empty()) {
        const auto known = std::ranges::find_if(servers, isFirst);
        segments = querySegments(run, first, known != servers.end() ? known->address : tagNETADDR());
    }
    for (const tagDISCDEVICE& server : servers)
        if (segments.empty() && run.settings.altServersForSegments && !isFirst(server))
            segments = querySegments(run, server.name.view(), server.address);
    for (const tagDISCDEVICE& segment : segments)
        run.log.device(texts::device, segment);
    return segments;
}

Records findHubsPerSegment(Run& run, const Records& servers, const Records& segments) {
    const ObjectType* const hubType = run.settings.typeNamed("OT_QUANDRIX_HUB");
    const size_t wanted = run.input.hubsPerSegment;
    Records hubs;
    for (const tagDISCDEVICE& server : servers) {
        const Networks filter = segmentsShortOfHubs(segments, hubs, wanted);
        if (!hubType || filter.empty())
            break;
        const Attachment attachment(run.bindery, server.name.view());
        if (!attachment.ok())
            continue;
        uint32_t lastObject = netware::walkStart;
        for (tagDISCDEVICE& hub :
             scanObjects(run, hubType->number, lastObject, {wanted * segments.size(), &filter, wanted})) {
            hub.segmentHub = 1;
            run.log.device(texts::device, hub);
            hubs.push_back(hub);
        }
    }
    return hubs;
}

}
