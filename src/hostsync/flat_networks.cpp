// The search of flat networks.
#include "hostsync/flat_networks.h"

#include "hostsync/tables.h"
#include "services/core/address_text.h"
#include "services/devdb/agntbook.h"

#include <fmt/format.h>

namespace norvessa::hostsync {

size_t FlatNetworks::withoutAgent() const {
    return std::ranges::count(networks_, WithoutAgent, &tagSUBNETWORKREC::state);
}

size_t FlatNetworks::outstanding() const {
    size_t count = 0;
    for (const tagSUBNETWORKREC& network : networks_)
        count += std::ranges::count(network.candidates, Outstanding, &Asking::state);
    return count;
}

bool FlatNetworks::awaits(uint16_t requestId) const {
    return std::ranges::any_of(networks_, [=](const tagSUBNETWORKREC& network) {
        return std::ranges::count(network.candidates, requestId, &Asking::requestId) > 0;
    });
}

FlatNetworks::tagSUBNETWORKREC* FlatNetworks::find(const tagNETADDR& address) {
    for (tagSUBNETWORKREC& network : networks_)
        if (bSameNetwork(network.address, address, context_.mask))
            return &network;
    return nullptr;
}

void FlatNetworks::addCandidate(tagSUBNETWORKREC& network, const tagNETADDR& address) {
    tagHXOBJECTREC object{.address = address};
    std::string name, deviceClass;
    bGetNodeName(context_.db, address, name);
    vGetDevAttr(context_.db, lGetDevRecByNetAddr(context_.db, address), DA_CLASS, deviceClass);
    object.name = name;
    object.type = deviceClass.empty() || deviceClass == "UNKNOWN" ? "BOX" : deviceClass;
    network.candidates.push_back(tagDEVWORKREC::of(context_, object));
    ++network.candidatesTaken;
}

void FlatNetworks::add(const tagHXQUEUEREC& request) {
    if (find(request.address))
        return;
    auto& network =
        networks_.emplace_back(tagSUBNETWORKREC{request.address, request.name.str().substr(0, longestName)});
    if (request.withoutAgent == 1) {
        network.state = WithoutAgent;
    } else if (!request.representative.empty()) {
        network.source = Source::CheckNamed;
        addCandidate(network, request.representative);
    }
    moreWork_ = true;
}

/// True when a candidate turned out to be an advanced NMM, which then represents the network.
bool FlatNetworks::collectCandidates(tagSUBNETWORKREC& network) {
    for (const tagDEVWORKREC& candidate : network.candidates) {
        if (candidate.done() && candidate.object.agentFlag == AgentAdvanced) {
            changeRepNmmTable(context_, DBCHG_ADD, candidate.object);
            return true;
        }
    }
    std::erase_if(network.candidates, std::mem_fn(&Asking::done));
    return false;
}

void FlatNetworks::scan(tagSUBNETWORKREC& network) {
    const size_t slots = context_.settings.agentRetries;
    if (network.cursor.family == FamilyNone)
        network.cursor = network.address;
    uint8_t& lastByte = network.cursor.network.back();
    while (network.address.family == FamilyIp && lastByte < UINT8_MAX && network.candidates.size() < slots &&
           (context_.background || network.candidatesTaken < slots)) {
        ++lastByte;
        if (iSeekDevByNetAddr(context_.db, network.cursor) == 1)
            addCandidate(network, network.cursor);
    }
}

void FlatNetworks::sendWaiting(tagSUBNETWORKREC& network) {
    for (tagDEVWORKREC& candidate : network.candidates) {
        if (candidate.state != Waiting)
            continue;
        if (!sender_.maySend()) {
            moreWork_ = true;
            return;
        }
        const bool sent = sender_.send(candidate);
        context_.log(fmt::format("Subnet Waiting:{}, (X.Ret){:d}, (St.){}, (OP){}, {}\n",
                                 candidate.address.text(), sent, +candidate.state, onlyStage,
                                 +candidate.question));
        network.state = Searching;
        moreWork_ = moreWork_ || !sent;
    }
}

void FlatNetworks::giveUp(tagSUBNETWORKREC& network) {
    network.state = WithoutAgent;
    recordRepresentative(context_, network.address, {});
}

void FlatNetworks::step() {
    moreWork_ = false;
    std::vector<tagNETADDR> represented;
    for (tagSUBNETWORKREC& network : networks_) {
        if (network.state == WithoutAgent)
            continue;
        if (collectCandidates(network)) {
            represented.push_back(network.address);
            continue;
        }
        if (network.source == Source::Scan ||
            (network.source == Source::NamedAnswered && context_.background))
            scan(network);
        network.candidates.empty() ? giveUp(network) : sendWaiting(network);
    }
    for (const tagNETADDR& address : represented)
        finish(address);
}

void FlatNetworks::afterStep() {
    if (networks_.empty() && !context_.dialogClosed)
        context_.handOver();
    if (withoutAgent() == networks_.size() && !context_.background)
        for (const tagSUBNETWORKREC& network : networks_)
            dialog_.add(network.address, network.name, networks_.size());
}

std::optional<bool> FlatNetworks::onAnswer(const tagNETADDR& address, uint16_t requestId,
                                           const std::optional<SnmpValue>& answer) {
    for (tagSUBNETWORKREC& network : networks_) {
        const auto candidate = std::ranges::find(network.candidates, requestId, &Asking::requestId);
        if (candidate == network.candidates.end() || candidate->address != address)
            continue;
        candidate->take(answer, ""); // An M900 hub is an advanced NMM at once.
        const bool ordinary = candidate->done() && candidate->object.agentFlag != AgentAdvanced;
        if (network.source == Source::CheckNamed && candidate->done()) {
            network.source = Source::NamedAnswered;
            if (ordinary)
                giveUp(network);
        }
        return !(ordinary && context_.background);
    }
    return std::nullopt;
}

void FlatNetworks::finish(const tagNETADDR& address) {
    if (const tagSUBNETWORKREC* const network = find(address)) {
        const tagNETADDR listed = network->address;
        networks_.erase(networks_.begin() + (network - networks_.data()));
        dialog_.remove(listed, networks_.size());
    }
}

void FlatNetworks::forget(const tagNETADDR& address) {
    if (tagSUBNETWORKREC* const network = find(address))
        std::erase_if(network->candidates,
                      [&](const Asking& candidate) { return candidate.address == address; });
}

void FlatNetworks::searchAgain(const tagNETADDR& address) {
    if (tagSUBNETWORKREC* const network = find(address))
        network->state = Searching;
}

bool FlatNetworks::isCheckingNamedRepresentative(const tagNETADDR& address) {
    const tagSUBNETWORKREC* const network = find(address);
    return network && network->state == Searching && network->source == Source::CheckNamed;
}

void FlatNetworks::searchInBackground() {
    context_.background = true;
    for (tagSUBNETWORKREC& network : networks_) {
        if (network.state == WithoutAgent) {
            network.state = Waiting;
            network.cursor = {};
        }
    }
}

}
