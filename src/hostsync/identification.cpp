// The questions that identify a device.
#include "hostsync/identification.h"

#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/reqpack/reqpack.h"
#include "translator/translator.h"

namespace norvessa::hostsync {
namespace {

constexpr const char* objectOfQuestion[] = {"sysObjectID", "kxAgentMibLevel", "zvEnNodeInactInterval"};
constexpr int advancedMibLevel = 400;
constexpr int mostSendsInAPass = 6;

}

tagDEVWORKREC tagDEVWORKREC::of(const Context& context, const tagHXOBJECTREC& object) {
    tagDEVWORKREC device{{object.address}, object};
    bGetDevCommunity(context.db, object.address, ParamReadCommunity, device.community, device.timeoutSeconds);
    device.timeoutSeconds = uiGetDefTimeout();
    return device;
}

void tagDEVWORKREC::take(const std::optional<SnmpValue>& answer, std::string_view m9BasicList) {
    const auto conclude = [&](bool advanced) { object.agentFlag = advanced ? AgentAdvanced : AgentOrdinary; };
    requestId = 0;
    state = answer || question == AskInactivityInterval ? Answered : Failed;
    if (!answer) {
        described = false;
        return conclude(false);
    }
    if (question != AskObjectId)
        return conclude(question == AskInactivityInterval || answer->number >= advancedMibLevel);

    object.setSysObjectId(answer->oid);
    bGetOidAttr(answer->oid, "DeviceType", deviceType);
    bGetOidAttr(answer->oid, "QNDXDBType", dbType);
    const bool m900 = bNmMatchModel("M900", deviceType);
    if (!equalsNoCase(dbType, "BOX") || (m900 && !contains(m9BasicList, deviceType)))
        return conclude(equalsNoCase(dbType, "BOX"));
    question = m900 ? AskInactivityInterval : AskMibLevel;
    state = Waiting;
}

bool Sender::maySend() const {
    return sentInPass_ < mostSendsInAPass && hasRoom();
}

bool Sender::send(Asking& asking) {
    asking.requestId = uiNmNextTag();
    const HpdTarget target{asking.address, asking.community, asking.timeoutSeconds, context_.window,
                           asking.requestId};
    const bool sent =
        submitRequest(buildRequest({objectOfQuestion[asking.question - AskObjectId]}, RequestGet, target));
    asking.state = sent ? Outstanding : Failed;
    sentInPass_ += sent;
    outstanding_ += sent;
    return sent;
}

}
