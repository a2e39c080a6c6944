// NWIPXSPX and IPXQUERY: the networks that a server knows, and the nodes that answer on one.
#include "services/netware/netware.h"

namespace norvessa::netware {
namespace {

/// A described server has one component at most, its router.
constexpr uint8_t routerNumber = 0;

}

std::optional<Diagnostics> Diagnostics::begin(const Description& description, const tagNETADDR& target) {
    const auto server = std::ranges::find(description.servers, target, &FileServer::address);
    if (server == description.servers.end() || server->down)
        return std::nullopt;
    return Diagnostics(*server);
}

uint8_t Diagnostics::findComponent(uint8_t type) const {
    return type == routerComponent && server_->diagnostics ? routerNumber : noComponent;
}

std::span<const IpxNetwork> Diagnostics::knownNetworks(uint8_t component, size_t start) const {
    const std::span all(server_->networks);
    if (component != routerNumber || !server_->diagnostics || start >= all.size())
        return {};
    return all.subspan(start, std::min(all.size() - start, networksPerFetch));
}

bool IpxQuery::initialise() {
    return ready_ = !description_.servers.empty() || !description_.nodes.empty();
}

bool IpxQuery::sendRequest(const IpxNetwork& network) {
    if (!ready_)
        return false;
    answered_.clear();
    std::ranges::copy_if(description_.nodes, std::back_inserter(answered_),
                         [&](const tagNETADDR& node) { return node.network == network; });
    return !answered_.empty() || std::ranges::any_of(description_.servers, [&](const FileServer& server) {
        return std::ranges::count(server.networks, network) != 0;
    });
}

IpxQuery::Answers IpxQuery::collect() {
    const auto count = static_cast<uint16_t>(std::min<size_t>(answered_.size(), UINT16_MAX));
    ByteWriter addresses;
    for (const tagNETADDR& node : std::span(answered_).first(count))
        addresses.record(node);
    answered_.erase(answered_.begin(), answered_.begin() + count);
    return {GlobalBlock::copyOf(addresses.data()), count, answered_.empty()};
}

void IpxQuery::end() {
    ready_ = false;
    answered_.clear();
}

}
