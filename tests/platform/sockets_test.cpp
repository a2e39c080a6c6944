// The two networks behave alike.
#include "platform/ini.h"
#include "support/fixture.h"
#include "support/process.h"

namespace norvessa::test {
namespace {

// Each of the two callers brings its own network through network(), so both must pass the same
// checks. Port 0 asks for any free port, and server->local() gives the one obtained.
void exchangeDatagrams() {
    std::error_code error;
    const auto server = network().open({loopbackAddress, 0}, error);
    const auto client = network().open({loopbackAddress, 0}, error);
    // Binding an address that is still in use gives a null socket and sets the error.
    EXPECT_EQ(network().open(server->local(), error), nullptr);
    EXPECT_EQ(error, std::errc::address_in_use);
    EXPECT_FALSE(waitUntil([&] { return server->readable(); }, 5ms));

    client->send(server->local(), hex("01 02"));
    // An empty datagram still has to arrive as one, in order and with its sender. Only the
    // receive() after it finds nothing.
    client->send(server->local(), {});
    for (const Bytes& expected : {hex("01 02"), Bytes()}) {
        ASSERT_TRUE(waitUntil([&] { return server->readable(); }, 10s));
        const auto datagram = server->receive();
        EXPECT_EQ(datagram->data, expected);
        EXPECT_EQ(datagram->from, client->local());
    }
    EXPECT_FALSE(server->receive());
}

TEST_F(DesktopTest, DatagramsCrossTheMemoryNetwork) {
    exchangeDatagrams();
}

TEST_F(RealDesktopTest, DatagramsCrossLoopback) {
    exchangeDatagrams();
}

TEST_F(RealDesktopTest, EchoIsRealIcmp) {
    ASSERT_TRUE(enterNetworkNamespace());
    const auto echo = network().sendEcho(anyAddress, *parseIpv4("127.0.0.5"));
    ASSERT_NE(echo, nullptr);
    EXPECT_TRUE(waitUntil([&] { return echo->answered(); }, 10s));
}

TEST_F(DesktopTest, ThePortOffsetMovesOnlyTheWellKnownPorts) {
    setSetting(coreIni, "Sockets", "PortOffset", "20000");
    // The offset turns port 161 into 161 + 20000 = 20161, while 5000 passes through unchanged.
    EXPECT_EQ(SocketSettings::load().port(SnmpPort), 20161);
    EXPECT_EQ(SocketSettings::load().port(5000), 5000);
}

}
}
