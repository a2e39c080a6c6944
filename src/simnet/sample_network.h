// The sample network: two flat networks with a router each, and an RMON probe, on 127.10.0.0/16.
#pragma once

#include "platform/shipped.h"
#include "simnet/flat_network.h"
#include "simnet/probe.h"

namespace norvessa::simnet {

class SampleNetwork {
public:
    struct Site {
        std::string_view name;
        FlatNetwork flat;
        tagNETADDR router;

        tagNETADDR representative() const { return flat.segments.front().hubs.front().address; }
    };

    /// Starts the agents of the two sites, in the form of flat_network.h. The socket settings must be final
    /// by now.
    explicit SampleNetwork(std::string_view office = shippedFile("samplenet/office.txt"),
                           std::string_view plant = shippedFile("samplenet/plant.txt"));

    /// The bridge that comes and goes.
    Device& unreliableBridge();
    /// Lets one more packet between two stations of the first segment pass the probe; none when it has none.
    void feedProbe();

    Agents agents;
    const std::vector<Site> sites;

private:
    void addRouter(const Site& site, int number);

    std::optional<Probe> probe_;
    uint32_t packetsFed_ = 0;
};

}
