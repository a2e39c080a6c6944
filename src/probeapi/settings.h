// The parameters that a caller may change, and the working settings that the open makes of them.
#pragma once

#include <optional>
#include <string>

namespace norvessa::probeapi {

struct Parameters {
    static constexpr size_t longestText = 63;
    static constexpr size_t longestNumber = 15;

    std::optional<std::string> community; ///< None: the installation's.
    std::string owner = "IznjhGudxm";
    std::string timeout = "3";
    std::string retries = "2";
};

struct Patience {
    int timeoutSeconds = 0;
    int retries = 0;
};

struct Settings {
    std::string community; ///< For reading and writing alike.
    std::string trapCommunity;
    std::string owner;
    Patience working;
    Patience loaded;

    /// The parameters count only when there is a data root.
    static Settings load(const Parameters& parameters);
};

/// RERUVARAZ, the root of the library's data.
std::optional<std::string> dataRoot();

}
