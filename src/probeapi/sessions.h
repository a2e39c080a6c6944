// The session layer: sockets, request ids and the list of unanswered requests. It never resends.
#pragma once

#include "probeapi/probelnk.h"
#include "services/snmp/codec.h"

#include <unordered_map>

/// A message as it arrived.
struct tagSNMPPDU {
    norvessa::Endpoint from;
    norvessa::SnmpMessage message;
};

struct tagSNMPSESSION {
    std::string peerName; ///< Empty for a session that only listens.
    std::string readCommunity;
    std::string writeCommunity;
    decltype(&SESSION_CALLBACK) callback = nullptr;
    void* argument = nullptr;
    norvessa::Endpoint peer;
    std::unique_ptr<norvessa::UdpSocket> socket;
};

namespace norvessa::probeapi {

using Session = tagSNMPSESSION;
using RequestId = int32_t;

/// A session callback's operation code, and its results for an answer.
constexpr int messageReceived = 1;
enum CallbackResult { KeepRequest, DropRequest };

/// A broadcast is answered from addresses other than the one that was asked.
enum class AnswersFrom { Peer, Anyone };

class Sessions {
public:
    /// Resolves the peer and opens the socket, on `localPort` or any. Null on failure.
    Session* open(Session parameters, uint16_t localPort = 0);
    Session* findByPeer(const std::string& peerName) const;
    void closeAll();

    /// Sends a GET, GETNEXT or SET and keeps it as pending; 0 on failure.
    RequestId send(Session& session, PduType type, std::vector<VarBind> bindings, AnswersFrom senders);
    void cancel(RequestId id) { pending_.erase(id); }
    bool anyPending() const { return !pending_.empty(); }
    RequestId lastSent() const { return lastId_; }

    /// Hands waiting datagrams to the callbacks, which may open and close sessions. Sleeps a moment for one.
    void poll();

    /// Hears of a peer's answers to requests that are no longer pending.
    std::function<void(RequestId)> onLateAnswer;
    /// While false, no session opens.
    bool socketsAllowed = true;

private:
    struct Pending {
        const Session* session;
        AnswersFrom senders;
    };

    bool readOnePass();
    void deliver(Session& session, const tagSNMPPDU& pdu);

    std::vector<std::shared_ptr<Session>> sessions_;
    std::unordered_map<std::string, Session*> byPeer_;
    std::unordered_map<RequestId, Pending> pending_;
    RequestId lastId_ = 1;
};

}
