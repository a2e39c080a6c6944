// The session layer.
#include "probeapi/sessions.h"

#include "platform/tasks.h"
#include "probeapi/diagnostics.h"
#include "services/core/nmcore.h"

#include <fmt/format.h>

namespace norvessa::probeapi {
namespace {

constexpr size_t largestMessage = 4096;
constexpr size_t longestCommunity = 128;
constexpr size_t longestReceivedName = 64;
constexpr int passesInOnePoll = 10;
constexpr Millis idleSleep = 1ms;
constexpr RequestId firstRequestId = 2;

std::optional<SnmpMessage> decode(ByteView datagram) {
    auto message = datagram.size() <= largestMessage ? decodeSnmp(datagram) : std::nullopt;
    const auto tooLong = [](const Oid& name) { return name.size() > longestReceivedName; };
    if (!message || message->community.size() > longestCommunity || tooLong(message->enterprise) ||
        std::ranges::any_of(message->bindings, tooLong, &VarBind::name)) {
        fail("snmp: Mangled packet");
        return std::nullopt;
    }
    if (message->version != 0)
        fail("snmp: Wrong version");
    for (const auto& [name, value] : message->bindings)
        if (!value.isNumber() && !value.isBytes() && value.tag != SnmpTag::ObjectId &&
            value.tag != SnmpTag::Null)
            fail("snmp: bad type returned ({})", fmt::format("{:x}", static_cast<int>(value.tag)));
    return message;
}

}

Session* Sessions::open(Session parameters, uint16_t localPort) {
    const SocketSettings sockets = SocketSettings::load();
    if (!parameters.peerName.empty()) {
        const auto address = network().resolve(parameters.peerName);
        if (!address) {
            fail(Fault::UnknownHost);
            return nullptr;
        }
        parameters.peer = {*address, sockets.port(SnmpPort)};
    }
    std::error_code error;
    parameters.socket = socketsAllowed ? sockets.open(localPort, error) : nullptr;
    if (!parameters.socket) {
        fail(Fault::Session);
        return nullptr;
    }
    Session& session = *sessions_.emplace_back(std::make_shared<Session>(std::move(parameters)));
    if (!session.peerName.empty())
        byPeer_[session.peerName] = &session;
    return &session;
}

Session* Sessions::findByPeer(const std::string& peerName) const {
    const auto found = byPeer_.find(peerName);
    return found == byPeer_.end() ? nullptr : found->second;
}

void Sessions::closeAll() {
    pending_.clear();
    byPeer_.clear();
    sessions_.clear();
}

RequestId Sessions::send(Session& session, PduType type, std::vector<VarBind> bindings, AnswersFrom senders) {
    const RequestId id = lastId_ == INT32_MAX ? firstRequestId : lastId_ + 1;
    const std::string& community = type == PduType::Set ? session.writeCommunity : session.readCommunity;
    auto datagram =
        encodeSnmp({.community = community.empty() ? defaultCommunity(DefaultCommunity::Read) : community,
                    .type = type,
                    .requestId = id,
                    .bindings = std::move(bindings)});
    if (!datagram || datagram->size() > largestMessage)
        return fail(Fault::Session);
    if (session.peer.address == anyAddress || session.socket->sendOwned(session.peer, std::move(*datagram)))
        return fail(Fault::UnknownHost);
    pending_[id] = {&session, senders};
    return lastId_ = id;
}

void Sessions::poll() {
    // Callers pump in a loop, which would otherwise spin and keep every other task from running.
    const auto readable = [](const auto& session) { return session->socket->readable(); };
    waitUntil([&] { return std::ranges::any_of(sessions_, readable); }, idleSleep);
    for (int pass = 0; pass < passesInOnePoll && readOnePass(); ++pass) {
    }
}

bool Sessions::readOnePass() {
    bool received = false;
    for (size_t i = 0; i < sessions_.size(); ++i) { // By index, with a share: callbacks change the list.
        const std::shared_ptr<Session> session = sessions_[i];
        const auto datagram = session->socket->receive();
        if (!datagram)
            continue;
        received = true;
        if (auto message = decode(datagram->data))
            deliver(*session, {datagram->from, std::move(*message)});
    }
    return received;
}

void Sessions::deliver(Session& session, const tagSNMPPDU& pdu) {
    const RequestId id = pdu.message.requestId;
    const auto call = [&] {
        return session.callback(messageReceived, &session, id, &pdu, session.argument,
                                pdu.message.community.c_str());
    };
    if (pdu.message.type != PduType::Response) {
        call();
        return;
    }
    // Request ids are easy to guess, so the sender counts too.
    const bool fromPeer = pdu.from.address == session.peer.address;
    const auto found = pending_.find(id);
    if (found == pending_.end() || found->second.session != &session) {
        if (fromPeer && id <= lastId_)
            onLateAnswer(id);
    } else if ((fromPeer || found->second.senders == AnswersFrom::Anyone) && call() == DropRequest) {
        cancel(id);
    }
}

}
