// Finding out by SNMP whether a device is an advanced NMM.
#pragma once

#include "hostsync/context.h"
#include "services/snmp/codec.h"

namespace norvessa::hostsync {

/// The numbers show in the log.
enum WorkState : uint16_t { Waiting = 100, Outstanding, Answered, Failed, Finished, WithoutAgent, Searching };
enum Question : uint16_t { AskObjectId = 100, AskMibLevel, AskInactivityInterval };
constexpr int onlyStage = 100;

/// One request that waits to be sent or answered.
struct Asking {
    tagNETADDR address;
    std::string community;
    uint16_t timeoutSeconds = 0;
    Question question = AskObjectId;
    WorkState state = Waiting;
    uint16_t requestId = 0;

    bool done() const { return state == Answered || state == Failed; }
};

struct tagDEVWORKREC : Asking {
    tagHXOBJECTREC object;  ///< Its agent flag is the outcome.
    bool described = false; ///< The operator named it as a flat network's NMM.
    std::string dbType;
    std::string deviceType;

    /// With the community that the description database has for the object.
    static tagDEVWORKREC of(const Context& context, const tagHXOBJECTREC& object);
    /// Takes an answer, or nothing for a failure. The state becomes Waiting when another question follows.
    /// `m9BasicList` names the types that get the third question.
    void take(const std::optional<SnmpValue>& answer, std::string_view m9BasicList);
};

/// Sends requests within the limits of one pass and of the setting.
class Sender {
public:
    explicit Sender(const Context& context) : context_(context) {}

    void beginPass() { sentInPass_ = 0; }
    bool hasRoom() const { return outstanding_ < context_.settings.maxOutstanding; }
    bool maySend() const;
    /// The state becomes Outstanding, or Failed.
    bool send(Asking& asking);
    void answered() { outstanding_ -= outstanding_ > 0; }

private:
    const Context& context_;
    size_t outstanding_ = 0;
    int sentInPass_ = 0;
};

}
