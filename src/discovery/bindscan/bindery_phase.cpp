// The order in which servers and object types are scanned.
#include "discovery/bindscan/bindery_phase.h"

#include "discovery/bindscan/segments.h"

namespace norvessa::bindscan {
namespace {

constexpr uint16_t fileServerType = 4;

/// A record with neither name nor address stands for the default connection as it is.
tagDISCDEVICE defaultServer(const netware::Bindery& bindery) {
    tagDISCDEVICE server;
    if (const std::string name = bindery.fileServerName(bindery.defaultConnection());
        name.size() <= longestRecordName)
        server.name = name;
    return server;
}

}

BinderyPhase::BinderyPhase(Run& run)
    : run_(run),
      servers_(run.input.servers.empty() ? Records{defaultServer(run.bindery)} : run.input.servers),
      forced_(run.input.topology != 1 && run.settings.routerDiscoveryAlways),
      serverPassPending_(run.input.topology == 1 || forced_) {}

void BinderyPhase::step() {
    if (lastObject_ == netware::walkStart && !selectNextScan())
        finished_ = true;
    else if (type_ == fileServerType && run_.settings.discoverAllServers)
        stepOverFileServers();
    else
        stepOverOtherType();
}

bool BinderyPhase::selectNextScan() {
    if (serverPassPending_ && !forced_) {
        if (const ObjectType* const type = run_.settings.typeNamed("OT_FILE_SERVER");
            attachNextServer() && type) {
            type_ = type->number;
            return true;
        }
        endServerPass();
    }
    const std::vector<uint16_t>& types = run_.input.objectTypes;
    if (nextType_ == 0 || nextType_ >= types.size()) {
        nextType_ = 0;
        if (!attachNextServer() || types.empty())
            return false;
    }
    type_ = types[nextType_++];
    return true;
}

bool BinderyPhase::attachNextServer() {
    attachment_.reset();
    if (nextServer_ > 0 && !run_.settings.altServers)
        return false;
    while (nextServer_ < servers_.size()) {
        const tagDISCDEVICE& server = servers_[nextServer_++];
        const bool asItIs = server.name.empty() && server.address.empty();
        if (asItIs || attachment_.emplace(run_.bindery, server.name.view(), server.address).ok()) {
            run_.log.server(texts::attached, asItIs ? "" : attachment_->serverName());
            return true;
        }
    }
    return false;
}

void BinderyPhase::stepOverFileServers() {
    const Records found = scanObjects(run_, type_, lastObject_, {run_.settings.recordsPerCycle});
    if (!serverPassPending_)
        return run_.report(found);
    foundServers_.insert(foundServers_.end(), found.begin(), found.end());
    if (lastObject_ == netware::walkStart) {
        reportSegmentsAndHubs();
        endServerPass();
    }
}

void BinderyPhase::stepOverOtherType() {
    const Networks* const filter = run_.inputNetworks.empty() ? nullptr : &run_.inputNetworks;
    if (filter || run_.settings.zeroMeansAll)
        run_.report(scanObjects(run_, type_, lastObject_, {run_.settings.recordsPerCycle, filter}));
}

void BinderyPhase::reportSegmentsAndHubs() {
    const Records segments = discoverSegments(run_, foundServers_);
    if (!forced_ || run_.settings.passDataOnForced)
        run_.delivery.deliver(segments);
    if (segments.empty() || !run_.input.mediaType)
        return;
    run_.log.plain(texts::hubsFollow);
    run_.delivery.deliver(findHubsPerSegment(run_, foundServers_, segments));
    run_.log.plain(texts::endOfHubs);
}

void BinderyPhase::endServerPass() {
    serverPassPending_ = false;
    nextServer_ = nextType_ = 0;
}

}
