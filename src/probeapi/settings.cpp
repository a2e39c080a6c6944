// Loading the working settings.
#include "probeapi/settings.h"

#include "platform/text.h"
#include "probeapi/diagnostics.h"
#include "services/core/nmcore.h"

namespace norvessa::probeapi {

std::optional<std::string> dataRoot() {
    const char* const root = std::getenv("RERUVARAZ");
    return root ? std::optional<std::string>(root) : std::nullopt;
}

Settings Settings::load(const Parameters& parameters) {
    std::string community = defaultCommunity(DefaultCommunity::Probe);
    std::string owner = "admin";
    Patience patience{.timeoutSeconds = 15, .retries = 3};
    if (dataRoot()) {
        community = parameters.community.value_or(community);
        owner = "Melbry-" + parameters.owner;
        patience = {leadingNumber(parameters.timeout), leadingNumber(parameters.retries)};
    } else {
        fail("SNMP LIB: Cannot find RERUVARAZ alias");
    }
    return {community, community, owner, patience, patience};
}

}
