// Packet filters, made from a template file and a group's addresses.
#pragma once

#include "probeapi/probelnk.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace norvessa::probeapi {

struct Filter {
    static constexpr size_t size = 120;
    using Octets = std::array<uint8_t, size>;

    Octets data{};
    Octets mask{};
    Octets notMask{};
    size_t ipHeader = 0; ///< Where the IP header starts; 0 when the pattern is not for IP.
    uint8_t status = 0;
    uint8_t statusMask = 0;

    /// The number of bytes to send: up to the last one that is compared, at least 1.
    size_t length() const;
};
using Filters = std::vector<Filter>;

/// One filter for each pattern. Nothing when there is none, or one is too long.
std::optional<Filters> parseTemplate(std::string_view text);
/// Writes the group's addresses into the filters and adds the mirrored ones. False when one does not fit.
[[nodiscard]] bool applyAddresses(Filters& filters, const tagCHANNELGROUP& group, uint16_t media);
/// The filters of all groups, in order, from the templates below `dataRoot`.
std::optional<Filters> buildFilters(const tagCHANNELDESC& descriptor, std::string_view dataRoot);

}
