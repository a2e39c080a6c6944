// From the record of each popup type to the common request.
#include "popups/panelkit/libraries.h"

namespace norvessa::inline panelkit {
namespace {

constexpr double recorderValue = 10.0;

template <class Source>
tagPANELKIT commonRequest(const Source& record, PopupType type, std::string_view iniFile) {
    tagPANELKIT request{.hwndOwner = record.hwndOwner,
                        .naDevice = record.naDevice,
                        .abAgent = record.abAgent,
                        .abLocator = record.abLocator,
                        .wTimeout = record.wTimeout,
                        .iInterval = record.iInterval,
                        .wType = static_cast<uint16_t>(type)};
    request.szReadCommunity = record.szReadCommunity.view();
    request.szDeviceName = record.szDeviceName.view();
    request.szLabel = record.szLabel.view();
    request.szIniFile = iniFile;
    return request;
}

void takeKindFromClass(tagPANELKIT& request, uint16_t agentClass) {
    constexpr AgentKind kinds[] = {AgentKindUnknown, AgentKindEthernet, AgentKindSlot, AgentKindPort,
                                   AgentKindRing};
    if (request.abAgent.wAgentKind == AgentKindUnknown && agentClass < std::size(kinds))
        request.abAgent.wAgentKind = kinds[agentClass];
}

uint32_t placementOptions(uint16_t placement, uint16_t extra) {
    enum { OwnWindow, Both, AtOwner };
    switch (placement) {
    case OwnWindow: return OptionOwnWindow;
    case Both: return OptionOwnWindow | OptionAtOwner | (extra != 0 ? uint32_t{OptionFollowOwner} : 0);
    case AtOwner: return OptionAtOwner;
    default: return 0;
    }
}

uint32_t genericOptions(const tagGENERICPOPUP& record) {
    uint32_t options = OptionValueList | placementOptions(record.wPlacement, record.wPlacementExtra);
    options |= record.wVariant == 1 || record.wVariant == 2 ? OptionDiagnostics : OptionPlainValues;
    if (record.wShowFlag != 0)
        options |= OptionShowTime;
    if (record.lMode <= 1)
        options |= record.lMode == 0 ? OptionTotals : OptionRates;
    return options;
}

int32_t createRecorder(const tagRECORDERPOPUP* record, HPOPUP popup) {
    tagPANELKIT request;
    VVALIDATEPOPUPPARAM(record, &request);
    return LCREATEPOPUP(&request, popup);
}

}

int32_t ICREATEGENERICPOPUP(const tagGENERICPOPUP* record) {
    if (!record)
        return PopupInvalid;
    tagPANELKIT request = commonRequest(*record, PopupGeneric, "chartbox.ini");
    request.rcOwner = record->rcOwner;
    request.szTitle = record->szTitle.view();
    request.szWriteCommunity = record->szWriteCommunity.view();
    request.lOptions = genericOptions(*record);
    if (request.abLocator.lIndex == 0)
        request.abLocator.lIndex = request.abLocator.bIndex;
    return LCREATEPOPUP(&request, 0);
}

int32_t ICREATEACTIVITYPOPUP(const tagACTIVITYPOPUP* record) {
    if (!record)
        return PopupInvalid;
    tagPANELKIT request = commonRequest(*record, PopupActivity, "activity.ini");
    request.lOptions = OptionBars;
    request.wCount = 1;
    takeKindFromClass(request, record->wAgentClass);
    return LCREATEPOPUP(&request, 0);
}

int16_t VVALIDATEPOPUPPARAM(const tagRECORDERPOPUP* record, tagPANELKIT* request) {
    if (!record || !request)
        return PopupInvalid;
    *request = commonRequest(*record, PopupRecorder, "recorder.ini");
    request->rcOwner = record->rcOwner;
    request->iInterval = record->iInterval < 0 ? 0 : record->iInterval;
    request->wAuxValue = record->wAuxInput < 0 ? 0 : record->wAuxInput;
    for (size_t i = 0; i < std::extent_v<decltype(request->adValues)>; ++i)
        request->adValues[i] = recorderValue;
    request->lOptions =
        OptionLines | OptionHistory | placementOptions(record->wPlacement, record->wPlacementExtra);
    request->wZoomMax = (record->lZoomSelect == 1 ? lowestTenth : wholeScale).wMax;
    request->wCount = record->wCount != 0 ? record->wCount : 1;
    takeKindFromClass(*request, record->wAgentClass);
    return static_cast<int16_t>(request->wCount);
}

int32_t ICREATERECORDERPOPUP(const tagRECORDERPOPUP* record) {
    return createRecorder(record, 0);
}

int32_t IADDRECORDERPOPUP(const tagRECORDERPOPUP* record, uint16_t id) {
    return createRecorder(record, popupHandle(id, PopupRecorder));
}

}
