// The router phase.
#include "discovery/arpsweep/router_requests.h"
#include "discovery/arpsweep/sweep.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"

#include <fmt/format.h>

namespace norvessa::discovery::arp {

bool Sweep::bAddRouter(const tagNETADDR& address) {
    if (std::ranges::count(routers_, address, &Router::address) > 0)
        return true;
    if (routers_.size() == mostEntries)
        return false;
    routers_.push_back({address, vGetDefCommunity()});
    context_.report(ToList, fmt::format(text::addingRouter, address.text()));
    return true;
}

bool Sweep::routersBusy() const {
    return std::ranges::any_of(routers_, [](const Router& router) {
        return router.state == State::Waiting || router.state == State::Asked;
    });
}

void Sweep::vProcessRouters() {
    for (Router& router : routers_) {
        if (router.state != State::Waiting || !context_.hasRoom())
            continue;
        router.requestId = uiNmNextTag();
        const bool sent = context_.submit(buildInterfaceRequest(context_, router));
        router.state = sent ? State::Asked : router.askFrom ? State::Known : State::Failed;
        if (!sent && std::exchange(router.askFrom, std::nullopt))
            reportInterfacesCut(router);
    }
    afterRouterWork();
}

void Sweep::afterRouterWork() {
    constexpr Millis subnetTickPeriod = 15s;
    if (routersBusy() || stage_ == Stage::Finished)
        return;
    if (std::ranges::count(routers_, State::Failed, &Router::state) == 0)
        stage_ = Stage::Subnets;
    context_.post(WM_PROCESS_SUBNETS);
    if (!std::exchange(tickStarted_, true))
        OURSETTIMER(context_.window, SubnetTick, subnetTickPeriod);
}

void Sweep::onInterfaceReply(Router& router, const tagHPD& header, ByteView reply) {
    const std::string address = router.address.text();
    // A walk that breaks off still counts the rows that it stored.
    const std::vector<tagARPIFACE> interfaces = readInterfaces(reply);
    const auto reportInterfaces = [&] {
        for (const tagARPIFACE& interface : interfaces)
            context_.report(
                ToList, fmt::format(text::interfaceLine, address, interface.address.text(), interface.index));
    };
    router.interfaces.insert(router.interfaces.end(), interfaces.begin(), interfaces.end());
    if (header.result == XltrResult::MoreRows && !interfaces.empty() &&
        interfaces.back().address.ip() != broadcastAddress) {
        router.askFrom = interfaces.back().address.ip() + 1; // The block was full: the table goes on.
        router.state = State::Waiting;
        reportInterfaces();
        return;
    }
    // A router that stops answering after some rows, in its first block or a later one, keeps the
    // interfaces that it gave.
    const bool cutShort = !hasRows(header) && (router.askFrom || !interfaces.empty());
    router.askFrom.reset();
    router.state = hasRows(header) || cutShort ? State::Known : State::Failed;
    context_.report(ToList | ToLog | ToTitle, cutShort ? fmt::format(text::interfacesCut, address)
                                              : router.state == State::Known
                                                  ? "Interface Response For:" + address + " Success"
                                                  : fmt::format(text::interfacesFailed, address));
    reportInterfaces();
    if (cutShort)
        reportInterfacesCut(router);
    afterRouterWork();
}

void Sweep::reportInterfacesCut(const Router& router) {
    context_.reportFailure(fmt::format("The interface table of router {} was cut short after {} rows",
                                       router.address.text(), router.interfaces.size()));
}

void Sweep::tryTressanOnFailedRouters() {
    std::vector<tagNETADDR> failed;
    for (Router& router : routers_)
        if (router.state == State::Failed && !std::exchange(router.givenToTressan, true))
            failed.push_back(router.address);
    stage_ = Stage::AwaitingTressan;
    // Without tressan, the routers that did answer still serve their subnets.
    if (failed.empty() || !companions_.bRunTressanForRouters(failed))
        onTressanComplete();
}

void Sweep::onTressanComplete() {
    OURKILLTIMER(context_.window, RouterTressanWait);
    if (stage_ == Stage::AwaitingTressan) {
        stage_ = Stage::Subnets;
        context_.post(WM_PROCESS_SUBNETS);
    }
}

void Sweep::bOnArpDbChange(DESCRECID record) {
    std::string community;
    tagNETADDR address;
    if (!bGetDescField(context_.db, record, DA_RDCOMMUNITY, community) ||
        !bGetDescField(context_.db, record, DA_NETADDR, address))
        return;
    context_.report(ToList | ToLog, "DB Changed. IP:" + address.text());
    const auto router = std::ranges::find(routers_, address, &Router::address);
    if (router == routers_.end() || router->state != State::Failed || stage_ == Stage::Finished)
        return;
    router->community = community;
    router->state = State::Waiting;
    context_.post(WM_PROCESS_ROUTERS);
}

}
