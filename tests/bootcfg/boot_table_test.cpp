// The boot table's reader, and the vendor areas that its entries give.
#include "boot_fixture.h"
#include "bootcfg/server/boot_table.h"
#include "bootcfg/server/vendor_area.h"

namespace norvessa::test {
namespace {

class Table : public DesktopTest {
protected:
    const HostEntry* load(const std::string& text) {
        ServerLog log{.bLogOK = true, .window = [&](auto&, auto& line) { logged += line; }};
        logged.clear();
        table.load(text, log);
        return table.findByName("h");
    }

    BootTable table;
    std::string logged;
};

TEST_F(Table, ReadsEscapesQuotesContinuationsAndNumberForms) {
    const HostEntry* const entry = load("  # comment\n\nh| ht=Token-Ring|ha=0x0A.3c7E000001| /\r\n"
                                        "# between\n   hd=\"a|b\"  ||bf=x//y/|z|ip=012.x1.258|gw=1.2 7\n");
    ASSERT_NE(entry, nullptr) << logged;
    EXPECT_EQ(table.findByHardware(6, {0x0A, 0x3C, 0x7E, 0, 0, 1}), entry);
    EXPECT_EQ(table.findByHardware(1, {0x0A, 0x3C, 0x7E, 0, 0, 1}), nullptr);
    EXPECT_EQ(table.findByAddress(0x0A010102), entry);
    EXPECT_EQ(entry->homeDirectory, "a|b");
    EXPECT_EQ(entry->bootFile, "x/y|z");
    EXPECT_THAT(*entry->gateways, ElementsAre(0x01000002, 7));
}

TEST_F(Table, RefusesBadEntriesWithTheirReason) {
    const std::pair<std::string, std::string> cases[] = {
        {"h-|ip=1", "bad hostname: \"h-\""},
        {"h|hn=1", "syntax error in entry for host \"h\""},
        {"h|bf", "syntax error"},
        {"h|dt@", "syntax error"},
        {"h|T256=00", "syntax error"},
        {"h|bf=" + std::string(80, 'x'), "syntax error"},
        {"h|IP=1", "unknown symbol"},
        {"h|ip=1.2.3.256", "bad IP address"},
        {"h|ds=1 x", "bad IP address"},
        {"h|ha=0A3C7E000001|ht=1", "bad hardware address"},
        {"h|ht=1|ha=0A3C7E0000", "bad hardware address"},
        {"h|sm=mask", "bad subnet mask"},
        {"h|to=noon", "bad time offset"},
        {"h|vm=other", "bad vendor magic cookie"},
    };
    for (const auto& [text, reason] : cases) {
        EXPECT_EQ(load(text), nullptr) << text;
        EXPECT_THAT(logged, HasSubstr(reason)) << text;
    }
    const HostEntry* const cutShort = load("h|ip=9|ht=arcnet|nonsense");
    ASSERT_NE(cutShort, nullptr);
    EXPECT_EQ(cutShort->address, 9u);
}

TEST_F(Table, OneHardwareAddressMayRepeatOnlyInAnotherSubnet) {
    load("a|ht=1|ha=0A3C7E000001|sm=255.0.0.0|ip=10.0.0.1\n"
         "b|tc=a|ha=0A3C7E000001|ip=11.0.0.1\n"
         "c|tc=10.0.0.1|ha=0A3C7E000001|ip=10.0.0.2\n");
    EXPECT_THAT(logged, HasSubstr("duplicate hardware address: 0A3C7E000001"));
    EXPECT_EQ(table.findByName("c"), nullptr);
    EXPECT_EQ(table.findByHardware(1, {0x0A, 0x3C, 0x7E, 0, 0, 1})->name, "b");
}

TEST_F(Table, TheVendorAreaHoldsWhatFitsInOrder) {
    const std::string twelve = "1 2 3 4 5 6 7 8 9 10 11 12";
    const auto numbers = [](int count) {
        std::string digits;
        for (int n = 1; n <= count; ++n)
            digits += fmt::format("{:08X}", n);
        return digits;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"h|gw=1|im=2", "FF"},
        {"h|hn|bs|gw=9|sm=255.0.0.0|to=-2|vm=cmu",
         "0204FFFFFFFE 0104FF000000 030400000009 0D020003 0C0168 FF"},
        {"h|cs=7|lp=6|lg=5|ts=4|rl=3|ns=2|ds=1",
         "060400000001 050400000002 0B0400000003 040400000004 070400000005 090400000006 080400000007 FF"},
        {"t|hn|bs=4|to=1|ds=1|T1=01\nh|to=auto|tc=t|hn@|ds@|T128=\"ab\"|T129=01.02",
         "020400000000 0D020004 80026162 81020102 FF"},
        {"h|ds=" + twelve + " 13 14 15 16|ns=1", "0638" + numbers(14) + "FF"},
        {"t.much-too-long|hn|ds=" + twelve + "|T128=\"too long\"|T129=0102030405",
         "0630" + numbers(12) + "0C0174 81050102030405"},
    };
    for (const auto& [text, options] : cases) {
        load(text);
        Bytes expected = hex("63825363" + options);
        expected.resize(64);
        EXPECT_EQ(toHex(dovend_rfc1048(table.entries().back(), 1024)), toHex(expected)) << text;
    }
}

}
}
