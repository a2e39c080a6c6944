// Any text as the NetWare description. A line that is not understood is named by its number; what was
// understood is walked as BINDSCAN walks it: every object and property, every server's diagnostics and
// every network's configuration requests.
#include "platform/text.h"
#include "require.h"
#include "services/netware/netware.h"

using namespace norvessa;
using norvessa::fuzz::require;
using namespace norvessa::netware;

namespace {

void walkBindery(const Description& description) {
    Bindery bindery(description);
    for (const FileServer& server : description.servers) {
        Connection connection = 0;
        // The handle that attach fills in counts from 1, so handle 1 is servers.at(0); at() throws
        // on a handle beyond the list.
        if (bindery.attach(server.name, connection, server.address) == NoSuchServer)
            continue;
        // Of servers with one name and address, the first answers.
        const FileServer& attached = description.servers.at(connection - 1);
        size_t objects = 0;
        // The loop body never writes this cursor, so the walk moves on only if nextObject itself
        // advances it.
        uint32_t lastId = walkStart;
        while (const auto object = bindery.nextObject(anyObjectType, lastId)) {
            // A walk that met an object twice would end here instead of running forever.
            require(++objects <= attached.objects.size());
            uint32_t sequence = walkStart;
            size_t properties = 0;
            while (const auto property = bindery.nextProperty(*object, sequence)) {
                require(++properties <= 1000);
                // Segments count from 1. Reading stops at a missing value or at one without more,
                // and after four segments in any case.
                for (size_t segment = 1; segment <= 4; ++segment)
                    if (const auto value = bindery.readProperty(*object, property->name, segment);
                        !value || !value->more)
                        break;
            }
        }
        bindery.detach(connection);
    }
}

void walkNetworks(const Description& description) {
    // A copy, so that the servers' addresses can be added while the description stays as parsed.
    std::vector<tagNETADDR> targets = description.nodes;
    for (const FileServer& server : description.servers)
        targets.push_back(server.address);
    for (const tagNETADDR& target : targets)
        if (const auto diagnostics = Diagnostics::begin(description, target)) {
            // The list is fetched in pages, and a short page ends it. A list that fills its last
            // page exactly takes one more fetch, which comes back empty. The bound on start ends a
            // list that never gives a short page.
            const uint8_t router = diagnostics->findComponent(Diagnostics::routerComponent);
            if (router != Diagnostics::noComponent)
                for (size_t start = 0; start < 100000; start += Diagnostics::networksPerFetch)
                    if (diagnostics->knownNetworks(router, start).size() < Diagnostics::networksPerFetch)
                        break;
        }

    IpxQuery query(description);
    if (!query.initialise())
        return;
    // Answers are collected after each request that was sent, before the next one goes out.
    for (const FileServer& server : description.servers)
        for (const IpxNetwork& network : server.networks)
            if (query.sendRequest(network))
                query.collect();
    query.end();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = asText({data, size});
    const Description description = Description::parse(text);
    // A complaint does not stop the run: the walks below still get the part that was understood.
    require(description.complaint.empty() || contains(description.complaint, descriptionFile));
    walkBindery(description);
    walkNetworks(description);
    return 0;
}
