// Template patterns, addresses and mirroring.
#include "probeapi/filters.h"

#include "platform/text.h"

#include <gmock/gmock.h>

namespace norvessa::probeapi {
namespace {

std::optional<Filters> patterns(const std::string& lines) {
    return parseTemplate("title\nmedium\n" + lines);
}

/// "data/mask/not-mask" from byte `from` to the last one that is sent.
std::string shown(const Filter& filter, size_t from = 0) {
    const auto part = [&](ByteView bytes) { return toHex(bytes.first(filter.length()).subspan(from)); };
    return part(filter.data) + '/' + part(filter.mask) + '/' + part(filter.notMask);
}

TEST(ProbeFilters, PatternsAreReadNibbleByNibble) {
    const Filters filters = patterns("fF*x1*2?*0800\n\n???0800\nxx\nA5").value();
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(shown(filters[0]), "FF01200800/FF0FF0FFFF/0000000000");
    EXPECT_EQ(filters[0].ipHeader, 5u);
    EXPECT_EQ(filters[1].ipHeader, 4u);
    EXPECT_EQ(shown(filters[2]), "00/00/00");
    EXPECT_EQ(shown(filters[3]), "A5/FF/00");

    EXPECT_FALSE(patterns(""));
    EXPECT_EQ(patterns(std::string(240, '1'))->front().length(), 120u);
    EXPECT_FALSE(patterns(std::string(241, '1')));
    std::string many;
    for (int i = 0; i < 51; ++i)
        many += "00\n";
    EXPECT_EQ(patterns(many)->size(), 50u);
}

TEST(ProbeFilters, MirroringOnARingMovesTheRoutingBitToTheNewSource) {
    tagCHANNELGROUP group{
        1, {FILTER_ADDRESS_MAC, "A1A2A3A4A5A6"}, {FILTER_ADDRESS_MAC, "b1b2b3b4b5b6", 1}, DIRECTION_BOTH};
    Filters both(1), destinationOnly(1);
    ASSERT_TRUE(applyAddresses(both, group, MEDIA_TOKEN_RING));
    EXPECT_EQ(shown(both.at(0), 2),
              "B1B2B3B4B5B6A1A2A3A4A5A6/FFFFFFFFFFFF7FFFFFFFFFFF/FFFFFFFFFFFF000000000000");
    EXPECT_EQ(shown(both.at(1), 2),
              "A1A2A3A4A5A6B1B2B3B4B5B6/FFFFFFFFFFFF7FFFFFFFFFFF/000000000000FFFFFFFFFFFF");
    group.source = {};
    ASSERT_TRUE(applyAddresses(destinationOnly, group, MEDIA_FDDI));
    EXPECT_EQ(shown(destinationOnly.at(1), 1),
              "000000000000B1B2B3B4B5B6/0000000000007FFFFFFFFFFF/000000000000FFFFFFFFFFFF");
}

TEST(ProbeFilters, AnAddressThatWouldFallOutsideIsRefused) {
    const auto fits = [](size_t ipHeader, uint16_t direction) {
        Filters filters = patterns(std::string(2 * ipHeader - 4, 'x') + "0800").value();
        return applyAddresses(filters, {1, {FILTER_ADDRESS_IP, "1.2.3.4"}, {}, direction}, MEDIA_ETHERNET);
    };
    EXPECT_TRUE(fits(104, DIRECTION_ONE));
    EXPECT_FALSE(fits(105, DIRECTION_ONE));
    EXPECT_TRUE(fits(100, DIRECTION_BOTH));
    EXPECT_FALSE(fits(101, DIRECTION_BOTH));
}

}
}
