// Sending to probes and decoding their answers.
#include "probeapi/probes.h"

#include "platform/clock.h"

namespace norvessa::probeapi {
namespace {

constexpr Millis hundredth = 10ms;
const Oid sysUpTime{1, 3, 6, 1, 2, 1, 1, 3, 0};
const Oid beforeSysUpTime{1, 3, 6, 1, 2, 1, 1, 2, 0};

Status statusOf(int32_t errorStatus) {
    constexpr Status byError[] = {Status::Success, Status::TooBig, Status::NoSuchName, Status::BadValue,
                                  Status::ReadOnly};
    return static_cast<size_t>(errorStatus) < std::size(byError) ? byError[errorStatus] : Status::OtherError;
}

}

std::string_view hostOf(const tagPROBETARGET& target) {
    const std::string_view host = untilNul({target.host, sizeof target.host});
    return host.size() < sizeof target.host ? host : "";
}

void setHost(tagPROBETARGET& target, Ipv4 address) {
    ByteWriter({reinterpret_cast<uint8_t*>(target.host), sizeof target.host})
        .text(formatIpv4(address), sizeof target.host);
}

Session* Probes::sessionFor(const tagPROBETARGET& target) {
    const std::string host(hostOf(target));
    if (host.empty())
        return nullptr;
    Session* const open = sessions_.findByPeer(host);
    return open ? open : sessions_.open({host, settings_.community, settings_.community, SESSION_CALLBACK});
}

RequestId Probes::ask(const tagPROBETARGET& target, PduType type, const Entries& names, AnswersFrom senders) {
    auto bindings = nameBindings(type == PduType::Get ? sysUpTime : beforeSysUpTime, names);
    Session* const session = bindings ? sessionFor(target) : nullptr;
    if (!session)
        return 0;
    session->readCommunity = session->writeCommunity = settings_.community;
    return sessions_.send(*session, type, std::move(*bindings), senders);
}

RequestId Probes::write(const tagPROBETARGET& target, const Entries& columns, uint32_t row) {
    auto bindings = rowBindings(columns, row);
    Session* const session = bindings ? sessionFor(target) : nullptr;
    return session ? sessions_.send(*session, PduType::Set, std::move(*bindings), AnswersFrom::Peer) : 0;
}

Answer Probes::decode(const Session& session, const tagSNMPPDU& pdu) const {
    Answer answer{statusOf(pdu.message.errorStatus), estimatedUpTime(session.peerName), {}, pdu.from.address};
    std::span bindings(pdu.message.bindings);
    // A GETNEXT that fails echoes our extra name, which stays: a walk then sees that it has left its scope.
    if (!bindings.empty() && bindings.front().name == sysUpTime) {
        // Any other value would pass for the probe's clock: the estimate stands.
        if (const SnmpValue& upTime = bindings.front().value;
            upTime.tag == SnmpTag::TimeTicks && upTime.fitsItsTag())
            answer.timeStamp = static_cast<uint32_t>(upTime.number);
        bindings = bindings.subspan(1);
    }
    for (const VarBind& binding : bindings) {
        Entry& entry = answer.entries.emplace_back(entryFrom(binding));
        if (answer.status != Status::Success)
            entry = {entry.attribute, entry.instance};
    }
    return answer;
}

void Probes::noteUpTime(const tagPROBETARGET& target, uint32_t hundredths) {
    bootTimes_[std::string(hostOf(target))] = now() - hundredths * hundredth;
}

uint32_t Probes::estimatedUpTime(const std::string& host) const {
    const auto boot = bootTimes_.find(host);
    return boot == bootTimes_.end() ? 0 : static_cast<uint32_t>((now() - boot->second) / hundredth);
}

}
