// The sample network, also with flat networks other than the shipped ones.
#include "platform/shipped.h"
#include "simnet/sample_network.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

/// etherStatsPkts of the probe's one interface.
const Oid packetsSeen{1, 3, 6, 1, 2, 1, 16, 1, 1, 1, 5, 1};

TEST_F(DesktopTest, TheProbeSeesTheStationsOfTheFirstSegmentTalkWhenItHasAny) {
    const struct {
        std::string_view office;
        uint32_t packets;
    } cases[] = {
        {shippedFile("samplenet/office.txt"), 3},
        {"segment 127.10.1.1\nhub 127.10.1.1\nstation 127.10.1.101", 3},
        {"segment 127.10.1.1\nhub 127.10.1.1\nsegment 127.10.1.2\nhub 127.10.1.2\nstation 127.10.1.102\n"
         "bridge 127.10.1.201 127.10.1.1 127.10.1.2",
         0},
    };
    for (const auto& [office, packets] : cases) {
        simnet::SampleNetwork network(office);
        for (int second = 0; second < 3; ++second)
            network.feedProbe();
        EXPECT_EQ(network.agents[address("127.10.1.240")].objects.at(packetsSeen).number, packets) << office;
    }
}

}
}
