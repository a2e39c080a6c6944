// Addresses and device kinds.
#include "platform/ini.h"
#include "services/core/nmcore.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

using Core = DesktopTest;

// Checks how address texts are parsed, printed and laid out in bytes, how two addresses are judged
// to share a network, and how a device type is found from an object identifier. The network test
// first writes the mask setting that the IP comparison depends on.
TEST_F(Core, AddressTexts) {
    // The first byte tells the two forms apart: 01 has four IP bytes and six zeros, 02 has a
    // four-byte network number and a six-byte node.
    EXPECT_EQ(toBytes(bytesOf(address("10.1.2.3"))), hex("01 0A010203 000000000000"));
    EXPECT_EQ(toBytes(bytesOf(address("beef:0a3c7e010203"))), hex("02 0000BEEF 0A3C7E010203"));
    EXPECT_EQ(address("beef:1").text(), "0000BEEF:000000000001");
    for (const char* bad : {"", "10.1.2", "10.1.2.256", "1.2.3.4.5", "1.2.3.-4", "123456789:1", "1:", "hub"})
        EXPECT_FALSE(tagNETADDR::parse(bad)) << bad;
    for (const char* unusable : {"0.0.0.0", "255.255.255.255", "1:FFFFFFFFFFFF"})
        EXPECT_FALSE(bNmIsAddrValid(address(unusable))) << unusable;
    EXPECT_TRUE(bNmIsAddrValid(address("127.0.0.1")));
}

TEST_F(Core, NetworksFollowTheConfiguredMask) {
    setSetting(coreIni, "Norvessa", "IP Subnet Mask", "255.255.0.0");
    EXPECT_TRUE(bNmSameNet(address("10.1.2.3"), address("10.1.9.9")));
    EXPECT_FALSE(bNmSameNet(address("10.1.2.3"), address("10.2.2.3")));
    EXPECT_TRUE(bNmSameNet(address("7:1"), address("7:2")));
    EXPECT_FALSE(bNmSameNet(address("0A010000:1"), address("10.1.0.0")));
}

TEST_F(Core, AnUnknownSysObjectIdIsUnknown) {
    std::string type = "kept";
    EXPECT_FALSE(bGetOidAttr({1, 3, 6, 1, 4, 1, 8072}, "DeviceType", type));
    // A failed lookup must leave the caller's text untouched.
    EXPECT_EQ(type, "kept");
    EXPECT_TRUE(bGetOidAttr(joinOid(makersEnterprise, {3, 12}), "DeviceType", type));
    EXPECT_TRUE(bNmMatchModel("M900", type));
    EXPECT_FALSE(bNmMatchModel("M900", "3001"));
}

}
}
