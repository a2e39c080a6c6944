// The objects behind each popup title.
#include "popups/mechanisms/questions.h"

#include "platform/text.h"
#include "services/core/device_kinds.h"

namespace norvessa::mechanisms {
namespace {

enum class Scope { Device, Interfaces, Hub, EthernetHub, RingHub };

struct Topic {
    std::string_view title;
    Scope scope;
    std::string_view names;
};

constexpr std::string_view identity = "sysName sysDescr sysObjectID sysUpTime sysContact sysLocation";
constexpr Topic topics[] = {
    {"Identify", Scope::Device, identity},
    {"Status", Scope::Device, "sysName sysUpTime"},
    {"Status", Scope::Hub, "kxHubStatus"},
    {"Status", Scope::Interfaces, "ifOperStatus ifAdminStatus ifLastChange"},
    {"Diagnostic", Scope::EthernetHub, "kxEnetDiagnostics"},
    {"Diagnostic", Scope::RingHub, "kxRingDiagnostics"},
    {"Diagnostic", Scope::Interfaces, "ifInErrors ifInDiscards ifOutErrors ifOutDiscards"},
    {"MAC Frame", Scope::Device, "kxMacFrames"},
    {"Profile", Scope::Device, "sysName sysDescr sysLocation"},
    {"Profile", Scope::Hub, "kxChassisProfile"},
    {"Profile", Scope::Interfaces, "ifType ifPhysAddress ifSpeed ifMtu"},
};

/// MediaNone for an agent that is none of the maker's hubs.
MediaKind hubMedia(uint32_t agentMibId) {
    std::string model;
    iGetAgentMibInfo(agentMibId, model);
    const auto kind = std::ranges::find(deviceKinds(), model, &DeviceKind::model);
    return kind != deviceKinds().end() && kind->dbType == "BOX" ? kind->media : MediaNone;
}

bool applies(Scope scope, MediaKind hub) {
    switch (scope) {
    case Scope::Hub: return hub != MediaNone;
    case Scope::EthernetHub: return hub == MediaEthernet;
    case Scope::RingHub: return hub == MediaTokenRing;
    default: return true;
    }
}

}

std::vector<Question> questionsFor(PopupType type, const tagPANELKIT& request) {
    if (type != PopupGeneric)
        return {{{"ifInOctets", "ifOutOctets"}, true}};
    const MediaKind hub = hubMedia(request.abAgent.lAgentMibId);
    std::vector<Question> questions;
    for (const Topic& topic : topics)
        if (equalsNoCase(topic.title, request.szTitle.view()) && applies(topic.scope, hub))
            questions.push_back({splitWords(topic.names), topic.scope == Scope::Interfaces});
    if (questions.empty())
        questions.push_back({splitWords(identity)});
    return questions;
}

}
