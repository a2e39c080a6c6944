// Filling PANELKIT's records for the selected object.
#include "mapview/segmap/popups.h"

#include "mapview/segmap/numbers.h"
#include "services/core/device_kinds.h"
#include "services/devdb/agntbook.h"
#include "services/rolepick/rolepick.h"

namespace norvessa::mapview {
namespace {

// Opens PANELKIT's popups on the selected object. openPopup matches the command with the table of
// generic popups or one of the two charts. recordFor fills in what both sorts share, and
// openGeneric or openChart adds the agent and the details before the record goes to its create
// function. The frame's window is the owner in each record, and destroyPopups names the same
// window to close them.
constexpr std::string_view statisticsCapability = "FindVorn";

// A row without a capability, such as Identify, leaves a segment's own address in place, because
// recordFor then picks no other agent.
struct GenericPopup {
    Command command;
    std::string_view title;
    std::string_view capability = {};
    uint16_t variant = 0;
};
constexpr GenericPopup genericPopups[] = {{CmdStatus, "Status", statisticsCapability},
                                          {CmdDiagnostics, "Diagnostic", statisticsCapability, 1},
                                          {CmdIdentify, "Identify"},
                                          {CmdMacFrame, "MAC Frame", "MACFrame", 2},
                                          {CmdSwitchProfile, "Profile"}};

/// A record with its owner, its device and the way to reach that.
template <class Popup>
Popup recordFor(const MapFrame& frame, tagNETADDR address, std::string_view capability) {
    // Only a segment has others that can speak for it: a hub's figures are not those of a switch.
    if (frame.selectedSegment() && !capability.empty())
        vPickAgentAddr(frame.media, capability, address);
    std::string community;
    uint16_t timeout = 0;
    // Comes after the agent is picked, so that community and timeout belong to the address that
    // goes into the record.
    vGetCommunity(address, ParamReadCommunity, community, timeout);
    Popup record;
    record.hwndOwner = frame.window;
    record.naDevice = address;
    record.szReadCommunity = community;
    record.wTimeout = timeout;
    return record;
}

// Reads the selected object without a test; openPopup has made sure that there is one.
void openGeneric(const MapFrame& frame, const GenericPopup& popup) {
    const bool identify = popup.command == CmdIdentify;
    auto record = recordFor<tagGENERICPOPUP>(frame, frame.selected()->address, popup.capability);
    record.szTitle = popup.title;
    record.abAgent.wAgentKind =
        identify && frame.selectedSegment() ? AgentKindConcentrator : selectedAgentKind(frame);
    // Identify gets flag 0 and interval -1, the other generic popups flag 1 and interval 0.
    record.wShowFlag = !identify;
    record.iInterval = identify ? -1 : 0;
    record.wVariant = popup.variant;
    ICREATEGENERICPOPUP(&record);
}

template <class Popup>
void openChart(const MapFrame& frame, int32_t (*create)(const Popup*)) {
    const bool isSwitch = frame.selection.kind == ObjectClass::Switch;
    // For a switch the address stays empty, since recordFor picks an agent only for a segment.
    auto record =
        recordFor<Popup>(frame, isSwitch ? tagNETADDR{} : frame.selected()->address, statisticsCapability);
    // The kind follows the medium of the map, while the class below follows the selected object:
    // only a segment with a ring speed gets AgentClassRing.
    record.abAgent.wAgentKind = frame.media == MediaEthernet    ? AgentKindEthernet
                                : frame.media == MediaTokenRing ? AgentKindRing
                                                                : AgentKindConcentrator;
    record.wAgentClass = selectedAgentKind(frame) == AgentKindRing ? AgentClassRing : AgentClassEthernet;
    create(&record);
}

}

bool openPopup(const MapFrame& frame, uint16_t command) {
    const auto generic = std::ranges::find(genericPopups, command, &GenericPopup::command);
    if (generic == std::end(genericPopups) && command != CmdActivity && command != CmdRecorder)
        return false;
    // True means that the command belongs here, not that a popup was opened. Without a selection
    // it is consumed and nothing happens.
    if (!frame.selected())
        return true;
    if (command == CmdActivity)
        openChart(frame, ICREATEACTIVITYPOPUP);
    else if (command == CmdRecorder)
        openChart(frame, ICREATERECORDERPOPUP);
    else
        openGeneric(frame, *generic);
    return true;
}

void destroyPopups(const MapFrame& frame) {
    VDESTROYGENERICPOPUPS(frame.window);
    VDESTROYACTIVITYPOPUPS(frame.window);
    VDESTROYRECORDERPOPUPS(frame.window);
}

// Also tells the two sorts of segment apart by ring speed: 0 is Ethernet, anything else is a ring.
AgentKind selectedAgentKind(const tagMAPWINDOW& map) {
    switch (map.selection.kind) {
    case ObjectClass::Segment:
        return map.selectedSegment()->ringSpeed() != 0 ? AgentKindRing : AgentKindEthernet;
    case ObjectClass::Bridge: return AgentKindBridge;
    case ObjectClass::Switch: return AgentKindSwitch;
    default: return AgentKindUnknown;
    }
}

}
