// The subnet phase, the routing of replies, and the end test.
#include "discovery/arpsweep/router_requests.h"
#include "discovery/arpsweep/sweep.h"
#include "services/core/address_text.h"
#include "services/core/nmcore.h"

#include <fmt/format.h>

namespace norvessa::discovery::arp {
namespace {

constexpr int mostTranslationTableTries = 3;

}

bool Sweep::bAddSubnet(const tagNETADDR& address) {
    if (std::ranges::count(subnets_, address, &Subnet::address) > 0)
        return true;
    if (subnets_.size() == mostEntries)
        return false;
    subnets_.push_back({address});
    context_.report(ToList, fmt::format(text::addingSubnet, address.text()));
    return true;
}

std::string Sweep::describe(const Subnet& subnet) const {
    return fmt::format(text::subnetLine, subnet.address.text(),
                       subnet.router ? routers_[*subnet.router].address.text() : "", subnet.devices.size(),
                       subnet.interfaceIndex, subnet.tableName());
}

/// Takes the next router, after the one that was tried last, with an interface in the subnet.
bool Sweep::chooseRouter(Subnet& subnet, bool ownAddressInSubnet) const {
    const auto inSubnet = [&](const tagNETADDR& address) {
        return bSameNetwork(address, subnet.address, context_.settings.mask);
    };
    for (size_t place = subnet.router ? *subnet.router + 1 : 0; place < routers_.size(); ++place) {
        const Router& router = routers_[place];
        const auto interface = std::ranges::find_if(router.interfaces, inSubnet, &tagARPIFACE::address);
        if (router.state == State::Known && interface != router.interfaces.end() &&
            (!ownAddressInSubnet || inSubnet(router.address))) {
            subnet.router = place;
            subnet.interfaceIndex = interface->index;
            subnet.translationTableTries = 0;
            return true;
        }
    }
    return false;
}

void Sweep::bSendArpTableRequest(Subnet& subnet) {
    if (!context_.hasRoom())
        return;
    if (subnet.table == ServiceNetToMediaTable) {
        subnet.firstChoicesTried = subnet.firstChoicesTried || !chooseRouter(subnet, true);
        if (subnet.firstChoicesTried && !chooseRouter(subnet, false))
            return;
    } else {
        ++subnet.translationTableTries;
    }
    const Router& router = routers_[*subnet.router];
    subnet.requestId = uiNmNextTag();
    const bool sent = context_.submit(hBuildArpTableRequest(context_, router, subnet));
    subnet.state = sent ? State::Asked : State::Failed;
    context_.report(ToList | ToLog,
                    fmt::format(text::tableRequest, subnet.address.text(), subnet.interfaceIndex,
                                router.address.text(), subnet.tableName(), sent ? "Success" : "Failed"));
}

void Sweep::onArpReply(Subnet& subnet, const tagHPD& header, ByteView reply) {
    if (hasRows(header))
        subnet.devices = readMakersDevices(reply);
    subnet.state = subnet.devices.empty() ? State::Waiting : State::Known;
    if (!subnet.devices.empty())
        context_.report(ToTitle, describe(subnet));
    else if (hasRows(header) || subnet.translationTableTries == mostTranslationTableTries)
        subnet.table = ServiceNetToMediaTable; // On to the next router.
    else if (header.result == XltrResult::NoSuchName)
        subnet.table = ServiceAddressTranslationTable;
}

Subnet* Sweep::currentSubnet() {
    const auto found = std::ranges::find(subnets_, current_, &Subnet::address);
    return found == subnets_.end() ? nullptr : &*found;
}

void Sweep::vProcessSubnets() {
    if (stage_ != Stage::Subnets)
        return;
    for (Subnet& subnet : subnets_) {
        if (subnet.state == State::Waiting)
            bSendArpTableRequest(subnet);
        if (subnet.state == State::Known && !current_)
            current_ = subnet.address;
        const bool identified = current_ == subnet.address && identifier_.bIdentifySubnetDevices(subnet);
        if (identified)
            current_.reset();
        if (identified || subnet.state == State::Failed) {
            results_.bFinishSubnet(subnet, describe(subnet));
            subnet.state = State::Done;
            context_.post(WM_PROCESS_SUBNETS);
        }
    }
    std::erase_if(subnets_, [](const Subnet& subnet) { return subnet.state == State::Done; });
}

/// Follows a subnet pass, after which a subnet that still waits has no router left to ask.
void Sweep::vCheckArpProgress() {
    const bool nothingRuns =
        std::ranges::count(subnets_, State::Waiting, &Subnet::state) == std::ssize(subnets_);
    if (!nothingRuns || routersBusy() || (!subnets_.empty() && !context_.hasRoom()))
        return;
    if (stage_ == Stage::Routers) {
        tryTressanOnFailedRouters();
    } else if (stage_ == Stage::Subnets) {
        stage_ = Stage::Finished;
        companions_.vFinishDiscovery();
    }
}

void Sweep::bOnArpReply(GlobalBlock reply) {
    const Locked locked = reply.lock();
    const auto header = ByteReader(locked.bytes()).record<tagHPD>();
    if (header.replyWindow != context_.window) {
        static_cast<void>(reply.release());
        return;
    }
    context_.replied();
    const auto asked = [&](const auto& entry) {
        return entry.state == State::Asked && entry.requestId == header.requestId;
    };
    if (const auto router = std::ranges::find_if(routers_, asked); router != routers_.end())
        onInterfaceReply(*router, header, locked.bytes());
    else if (const auto subnet = std::ranges::find_if(subnets_, asked); subnet != subnets_.end())
        onArpReply(*subnet, header, locked.bytes());
    else if (identifier_.awaits(header.requestId))
        identifier_.onReply(*currentSubnet(), reply);
    // Each reply makes room for another request.
    if (std::ranges::count(routers_, State::Waiting, &Router::state) > 0)
        context_.post(WM_PROCESS_ROUTERS);
    if (stage_ == Stage::Subnets)
        context_.post(WM_PROCESS_SUBNETS);
}

}
