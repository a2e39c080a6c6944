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
                       subnet.interfaceIndex, Subnet::nameOf(subnet.devicesTable));
}

bool Sweep::inSubnet(const tagNETADDR& address, const Subnet& subnet) const {
    return bSameNetwork(address, subnet.address, context_.settings.mask);
}

const tagARPIFACE* Sweep::interfaceIn(const Router& router, const Subnet& subnet) const {
    const auto found = std::ranges::find_if(
        router.interfaces, [&](const tagARPIFACE& interface) { return inSubnet(interface.address, subnet); });
    return found == router.interfaces.end() ? nullptr : &*found;
}

/// A router whose interfaces are known, with one in the subnet, that has not been asked for the subnet yet.
/// One whose own address lies in the subnet goes first; the others follow in table order.
std::optional<size_t> Sweep::nextRouterFor(const Subnet& subnet) const {
    std::optional<size_t> other;
    for (size_t place = 0; place < routers_.size(); ++place) {
        const Router& router = routers_[place];
        const bool candidate = router.state == State::Known && interfaceIn(router, subnet) &&
                               std::ranges::count(subnet.routersAsked, place) == 0;
        if (candidate && inSubnet(router.address, subnet))
            return place;
        if (candidate && !other)
            other = place;
    }
    return other;
}

/// The same router goes on with its table, or tries the other table; otherwise the next one is taken.
bool Sweep::hasRouterToAsk(const Subnet& subnet) const {
    return subnet.askFrom || subnet.table == ServiceAddressTranslationTable || nextRouterFor(subnet);
}

void Sweep::askNextRouter(Subnet& subnet) {
    if (hasRouterToAsk(subnet)) {
        bSendArpTableRequest(subnet);
        return;
    }
    // Every router with an interface in it has been asked, or has failed.
    reportUnread(subnet);
    if (!subnet.devices.empty())
        subnet.state = State::Known;
}

void Sweep::bSendArpTableRequest(Subnet& subnet) {
    if (!context_.hasRoom())
        return;
    if (!subnet.askFrom && subnet.table == ServiceNetToMediaTable) {
        const size_t next = nextRouterFor(subnet).value();
        subnet.router = next;
        subnet.routersAsked.push_back(next);
        subnet.interfaceIndex = interfaceIn(routers_[next], subnet)->index;
        subnet.translationTableTries = 0;
    } else if (!subnet.askFrom) {
        ++subnet.translationTableTries;
    }
    const Router& router = routers_[*subnet.router];
    subnet.requestId = uiNmNextTag();
    const bool sent = context_.submit(hBuildArpTableRequest(context_, router, subnet));
    subnet.state = sent ? State::Asked : State::Failed;
    context_.report(ToList | ToLog,
                    fmt::format(text::tableRequest, subnet.address.text(), subnet.interfaceIndex,
                                router.address.text(), subnet.tableName(), sent ? "Success" : "Failed"));
    if (sent)
        return;
    // The subnet ends with the rows read so far.
    if (subnet.askFrom)
        subnet.cutShortAfter = std::max(subnet.cutShortAfter.value_or(0), subnet.rowsFromRouter);
    else
        subnet.unanswered = true;
    reportUnread(subnet);
}

/// Once, for a subnet whose table no router gave whole, or that no router could be asked for.
void Sweep::reportUnread(Subnet& subnet) {
    const auto rows = std::exchange(subnet.cutShortAfter, std::nullopt);
    const bool unanswered = std::exchange(subnet.unanswered, false);
    if (rows && !(subnet.wholeRows >= rows))
        context_.reportFailure(fmt::format(text::subnetCut, subnet.address.text(), *rows));
    else if (unanswered && !subnet.wholeRows)
        context_.reportFailure(fmt::format(text::subnetUnread, subnet.address.text()));
    else if (subnet.routersAsked.empty() && !std::exchange(subnet.failureSaid, true))
        context_.reportFailure(fmt::format(text::subnetNoRouter, subnet.address.text()));
}

void Sweep::onArpReply(Subnet& subnet, const tagHPD& header, ByteView reply) {
    // A walk that breaks off still counts the rows that it stored.
    const ArpRows rows = readArpRows(reply);
    const size_t known = subnet.devices.size();
    for (const tagARPDEVICE& device : rows.makersDevices)
        if (std::ranges::count(subnet.devices, device.address, &tagARPDEVICE::address) == 0)
            subnet.devices.push_back(device);
    subnet.rowsFromRouter += rows.count;
    subnet.state = State::Waiting;
    if (subnet.devices.size() > known) {
        subnet.devicesTable = subnet.table;
        context_.report(ToTitle, describe(subnet));
    }
    if (header.result == XltrResult::MoreRows && rows.lastAddress && *rows.lastAddress != broadcastAddress) {
        subnet.askFrom = *rows.lastAddress + 1; // The block was full: the table goes on behind its last row.
        return;
    }
    // A router that stops answering after some rows, in its first block or a later one, fails like one
    // that never answered, but its rows are kept.
    const bool cutShort = !hasRows(header) && (subnet.askFrom || rows.count > 0);
    const bool tableRead = hasRows(header) || cutShort;
    if (tableRead && !cutShort)
        subnet.wholeRows = std::max(subnet.wholeRows.value_or(0), subnet.rowsFromRouter);
    subnet.unanswered = subnet.unanswered || !tableRead;
    if (tableRead) {
        if (cutShort)
            subnet.cutShortAfter = std::max(subnet.cutShortAfter.value_or(0), subnet.rowsFromRouter);
        const std::string router = routers_[*subnet.router].address.text();
        context_.report(ToList | ToLog, cutShort ? fmt::format(text::tableCut, subnet.address.text(), router,
                                                               subnet.tableName(), subnet.rowsFromRouter)
                                                 : fmt::format(text::tableRows, subnet.address.text(), router,
                                                               subnet.tableName(), subnet.rowsFromRouter));
    }
    subnet.askFrom.reset();
    subnet.rowsFromRouter = 0;
    if (tableRead || subnet.translationTableTries == mostTranslationTableTries)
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
    // A router that is being asked again may yet have an interface in a subnet.
    const bool routersKnown = !routersBusy();
    for (Subnet& subnet : subnets_) {
        if (subnet.state == State::Waiting && routersKnown)
            askNextRouter(subnet);
        if (subnet.state == State::Known && !current_)
            current_ = subnet.address;
        const bool identifying = current_ == subnet.address;
        const bool identified = identifying && identifier_.isThrough(subnet);
        if (identifying && !identified)
            identifier_.bIdentifySubnetDevices(subnet);
        if (identified) {
            identifier_.endSubnet();
            current_.reset();
        }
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
