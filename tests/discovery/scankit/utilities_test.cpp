// The text and address utilities, with no desktop.
#include "discovery/scankit/scankit.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

using namespace scankit;

TEST(ScankitText, TakesOptionsAndCountsEntries) {
    char line[] = "  -g0 -e -fABCDEFG  ";
    char token[4];
    for (const auto& [option, value] : {std::pair{"-f", "ABC"}, {"-g", "0"}, {"-e", ""}}) {
        EXPECT_EQ(UIPARSESTRING(line, option, token, sizeof token), 1);
        EXPECT_STREQ(token, value);
    }
    EXPECT_STREQ(line, "-g0 -e -fABCDEFG");
    EXPECT_EQ(UIPARSESTRING(line, "-k", token, sizeof token), 0);
    EXPECT_EQ(WGETTOTALENTRIES("A\0B\0\0C", 7), 2);
    EXPECT_EQ(WGETTOTALENTRIES("A\0B\0\0", 2), 1);
}

TEST(ScankitAddresses, RangesAreOrderedCountedInBase255AndMalformedOnesRefused) {
    const std::pair<const char*, uint32_t> cases[] = {{"10.0.0.9-10.0.0.1", 9},
                                                      {"10.0.0.5", 1},
                                                      {"10.0.0.1 - 10.0.1.254", 509},
                                                      {"10.0.0.1-x", 0},
                                                      {"-10.0.0.1", 0},
                                                      {"10.0.0.1-", 0},
                                                      {"10.0.0.1--10.0.0.2", 0},
                                                      {"10.0.0.1-10.0.0.2-10.0.0.3", 0},
                                                      {"A001:1", 0},
                                                      {"0.0.0.0", 0},
                                                      {"", 0}};
    for (const auto& [text, count] : cases) {
        tagNETADDR first, last;
        EXPECT_EQ(UIGETNETADDRRANGE(&first, &last, text), count != 0) << text;
        EXPECT_EQ(ULGETDEVICESINTHERANGE(&first, &last), count) << text;
    }
    for (const auto& [from, to] : {std::pair{"10.0.0.254", "10.0.1.0"}, {"10.0.0.255", "10.0.1.1"}}) {
        tagNETADDR stepped = address(from);
        EXPECT_EQ(UIGETNEXTADDR(&stepped, &stepped), 1);
        EXPECT_EQ(stepped, address(to));
    }
}

TEST(ScankitAddresses, SubnetsAndMacs) {
    const tagNETADDR subnet = address("192.168.4.0"), mask = address("255.255.252.0"),
                     outside = address("192.168.8.0");
    tagNETADDR last;
    EXPECT_EQ(UIGETLASTADDR(&subnet, &mask, &last), 1);
    EXPECT_EQ(last, address("192.168.7.255"));
    EXPECT_EQ(UIDOESDEVICEBELONGTOSUBNET(&subnet, &mask, &last), 1);
    EXPECT_EQ(UIDOESDEVICEBELONGTOSUBNET(&subnet, &mask, &outside), 0);

    const Bytes mac = hex("0A 3C 7E 00 00 FF");
    char text[13];
    EXPECT_EQ(VCONVMAC2DSPLYSTR(mac.data(), text), 12);
    EXPECT_STREQ(text, "0A3C7E0000FF");
    EXPECT_EQ(BISMACADDRNULL(mac.data()), 0);
    EXPECT_EQ(BISMACADDRNULL(nullptr), 1);
}

}
}
