// Configuration requests and their answers.
#include "discovery/bindscan/config_phase.h"

#include "services/core/nmcore.h"

namespace norvessa::bindscan {
namespace {

constexpr Millis resultPeriod = 5s;
constexpr MacAddress everyNode{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::array<uint8_t, 3> makersOui{0x0A, 0x3C, 0x7E};

tagDISCDEVICE nodeRecord(const tagNETADDR& address) {
    tagDISCDEVICE record{address};
    if (std::equal(makersOui.begin(), makersOui.end(), address.node.begin()))
        record.mac = address.node;
    return record;
}

}

bool ConfigPhase::step() {
    if (run_.settings.diagnostics && !over_ && !outstanding_ && nextSegment_ < run_.input.segments.size()) {
        startRequest();
        over_ = !outstanding_;
    }
    return outstanding_;
}

void ConfigPhase::startRequest() {
    if (!query_.initialise())
        return run_.log.plain(texts::configInitFailed);
    if (OURSETTIMER(window_, resultTimer, resultPeriod))
        outstanding_ = sendToNextSegment();
    else
        run_.log.plain(texts::configTimerFailed);
    if (!outstanding_)
        endRequest();
}

bool ConfigPhase::sendToNextSegment() {
    while (nextSegment_ < run_.input.segments.size()) {
        const tagNETADDR& segment = run_.input.segments[nextSegment_++];
        if (segment.family != FamilyIpx)
            continue;
        const bool sent = query_.sendRequest(segment.network);
        run_.log.device(sent ? texts::requestSent : texts::requestFailed,
                        {{FamilyIpx, segment.network, everyNode}});
        if (sent)
            return true;
    }
    return false;
}

void ConfigPhase::endRequest() {
    query_.end();
    OURKILLTIMER(window_, resultTimer);
    outstanding_ = false;
}

void ConfigPhase::collect() {
    const netware::IpxQuery::Answers answers = query_.collect();
    if (answers.done)
        endRequest();
    const Locked locked = answers.addresses.lock();
    Records buffer;
    for (const tagNETADDR& address : locked.asArray<tagNETADDR>()) {
        if (!address.empty() && run_.inputNetworks.contains(address.network))
            buffer.push_back(nodeRecord(address));
        if (buffer.size() == run_.settings.recordsPerCycle)
            run_.report(std::exchange(buffer, {}));
    }
    run_.report(buffer);
}

}
