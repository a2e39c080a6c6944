// The sysObjectID and MIB level questions.
#include "discovery/arpsweep/identifier.h"

#include "platform/clock.h"
#include "platform/text.h"
#include "services/core/community_list.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/reqpack/reqpack.h"

#include <fmt/format.h>

namespace norvessa::discovery::arp {
namespace {

constexpr Millis longestSilence = 20s;
constexpr int advancedMibLevel = 400;
constexpr std::string_view alwaysAdvancedType = "3012";
constexpr size_t oidTextRoom = 160;

GlobalBlock objectsOf(std::string_view name) {
    HGLOBAL list = 0;
    return GlobalBlock(
        iGetMibObjectList(name, list) == 0 ? hBuildHpdObjects(GlobalBlock(list).handle(), RequestGet) : 0);
}

size_t countIn(const Subnet& subnet, State state) {
    return std::ranges::count(subnet.devices, state, &tagARPDEVICE::state);
}

bool bStoreDeviceCommunity(const tagNETADDR& address, const std::string& community) {
    DevDb db(DevDb::Update);
    return db.ok() && vSetDevAttr(db, findOrAddDevice(db, address), DA_RDCOMMUNITY, community) && db.commit();
}

}

bool Identifier::prepare() {
    CommunityList list = bReadCommunityStrings();
    communities_ = std::move(list.communities);
    skippedCommunities_ = list.tooLong;
    objectIdObjects_ = objectsOf("sysObjectID");
    mibLevelObjects_ = objectsOf("kxAgentMibLevel");
    return objectIdObjects_ && mibLevelObjects_;
}

void Identifier::logSkippedCommunities() {
    if (skippedCommunities_ > 0)
        context_.report(
            ToList | ToLog,
            fmt::format("Skipped {} community string(s) of more than 25 characters", skippedCommunities_));
}

bool Identifier::isThrough(const Subnet& subnet) const {
    const bool noneToAsk = countIn(subnet, State::Waiting) == 0;
    if (noneToAsk && countIn(subnet, State::Asked) == 0 && requests_.empty())
        return true;
    const Millis silence = subnet.lastActivity ? now() - *subnet.lastActivity : 0ms;
    const bool someFinished = countIn(subnet, State::Known) + countIn(subnet, State::Failed) > 0;
    return (silence > longestSilence && noneToAsk) ||
           (silence > context_.settings.subnetTimeout && someFinished);
}

bool Identifier::bSendDeviceRequests(const tagARPDEVICE& device, size_t index) {
    std::vector<std::string> communities = communities_;
    if (device.phase == Phase::MibLevel) {
        uint16_t timeout = 0;
        communities.resize(1);
        bGetDevCommunity(context_.db, device.address, ParamReadCommunity, communities.front(), timeout);
    }
    const GlobalBlock& objects = device.phase == Phase::ObjectId ? objectIdObjects_ : mibLevelObjects_;
    for (const std::string& community : communities) {
        const HpdTarget target{device.address, community, context_.settings.deviceTimeoutSeconds,
                               context_.window, uiNmNextTag()};
        if (!context_.submit(GlobalBlock(hBuildHpd(objects.handle(), 0, target))))
            return false;
        requests_[target.requestId] = {index, device.phase, community};
    }
    return true;
}

void Identifier::bIdentifySubnetDevices(Subnet& subnet) {
    bool askedAny = false;
    for (size_t i = 0; i < subnet.devices.size() && context_.hasRoom(); ++i) {
        tagARPDEVICE& device = subnet.devices[i];
        if (device.state != State::Waiting)
            continue;
        device.state = bSendDeviceRequests(device, i) ? State::Asked : State::Failed;
        subnet.lastActivity = now();
        askedAny = true;
    }
    if (askedAny)
        context_.report(ToList | ToTitle, fmt::format(text::determining, subnet.address.text()));
}

void Identifier::takeObjectId(tagARPDEVICE& device, const Oid& sysObjectId, const std::string& community) {
    device.sysObjectId = sysObjectId;
    device.phase = Phase::MibLevel; // So that an answer under another community no longer counts.
    bGetOidAttr(sysObjectId, "DeviceType", device.deviceType);
    if (std::string dotted; !bGetOidAttr(sysObjectId, "QNDXDBType", device.dbType) &&
                            bNmOidToText(sysObjectId, oidTextRoom, dotted))
        context_.report(ToLog, "Unmatched OID:" + dotted);
    if (!bStoreDeviceCommunity(device.address, community))
        context_.reportNotStored("the community of " + device.address.text());
    if (!equalsNoCase(device.dbType, "BOX"))
        return;
    if (device.deviceType == alwaysAdvancedType)
        device.level = AgentAdvanced;
    else
        device.state = State::Waiting;
}

void Identifier::onReply(Subnet& subnet, const GlobalBlock& reply) {
    const tagHPD header = *readBlock<tagHPD>(reply.handle());
    const Request request = std::move(requests_.extract(header.requestId).mapped());
    tagARPDEVICE& device = subnet.devices.at(request.device);
    subnet.lastActivity = now();
    if (request.phase != device.phase)
        return;
    SnmpValue value;
    const bool answered =
        header.result == XltrResult::Success && iDecodeHpdVarbind(reply.handle(), value) == 0;
    device.state = answered ? State::Known : State::Failed;
    if (answered && request.phase == Phase::ObjectId)
        takeObjectId(device, value.oid, request.community);
    else if (answered)
        device.level = value.number < advancedMibLevel ? AgentOrdinary : AgentAdvanced;
}

}
