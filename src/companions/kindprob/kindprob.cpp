// Identifying an agent by its sysObjectID.
#include "companions/kindprob/kindprob.h"

#include "platform/clock.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "translator/query.h"

namespace norvessa::kindprob {
namespace {

constexpr Millis longestWait = 61s;

struct Probe {
    bool pending = true;
    std::optional<tagAGENTENTRY> found;
};

struct Probes {
    std::map<int, std::shared_ptr<Probe>> byNumber;
    int lastNumber = 0;
};

/// An agent that is not the maker's is a generic one.
uint32_t mibIdOf(const Oid& sysObjectId) {
    const DeviceKind* const kind = findDeviceKind(sysObjectId);
    return kind ? lFindMibId(kind->dbType, kind->model) : lFindMibId("GENERIC", "Agent");
}

std::optional<tagAGENTENTRY> ask(const tagAGENTPROBE& request) {
    const AgentAccess access = vGetAgentAttr(request.address, AttrRead);
    tagDEVACCESS device{request.address, access.timeoutSeconds};
    device.community = request.community.empty() ? access.community : request.community.str();
    const QueryResult answer = SnmpQuery().get(device, {"sysObjectID"});
    if (!answer.ok() || answer.rows.empty())
        return std::nullopt;
    const uint32_t mibId = mibIdOf(answer.rows[0][0].value.oid);
    return tagAGENTENTRY{.agentId = mibId,
                         .kindMibId = lGetMibIdForAgentKind(request.agentKind),
                         .agentMibId = mibId,
                         .address = request.address,
                         .locator = request.locator};
}

std::vector<tagAGENTENTRY> entriesOf(const GlobalBlock& result) {
    const Locked block = result.lock();
    ByteReader reader(block.bytes());
    std::vector<tagAGENTENTRY> entries(reader.record<tagAGENTRESULT>().count);
    for (tagAGENTENTRY& entry : entries)
        entry = reader.record<tagAGENTENTRY>();
    return entries;
}

}

std::string vGetAgentName(const tagNETADDR& address) {
    const std::string name = vGetDevName(address);
    return name.empty() ? address.text() : name;
}

AgentAccess vGetAgentAttr(const tagNETADDR& address, AgentAttr selector) {
    AgentAccess access;
    vGetCommunity(address, selector == AttrWrite ? ParamWriteCommunity : ParamReadCommunity, access.community,
                  access.timeoutSeconds);
    return access;
}

bool bAgentMatches(const tagCOMPLOCATOR& a, const tagCOMPLOCATOR& b) {
    return std::ranges::equal(bytesOf(a), bytesOf(b));
}

int iStartAgentProbe(std::string_view name, HGLOBAL request) {
    const auto wanted = readBlock<tagAGENTPROBE>(request);
    if (!wanted || !bNmIsAddrValid(wanted->address))
        return -1;
    Probes& probes = desktopState<Probes>();
    const int number = ++probes.lastNumber;
    startTask(std::string(name), [wanted, probe = probes.byNumber[number] = std::make_shared<Probe>()] {
        *probe = {false, ask(*wanted)};
        return 0;
    });
    return number;
}

int iPollAgentProbeReq(int number, HGLOBAL& result) {
    auto& probes = desktopState<Probes>().byNumber;
    const auto probe = probes.find(number);
    result = 0;
    if (probe == probes.end())
        return -1;
    if (probe->second->pending)
        return probePending;
    if (const auto& found = probe->second->found)
        result = GlobalBlock::copyOf(ByteWriter().record(tagAGENTRESULT{.count = 1}).record(*found).data())
                     .release();
    probes.erase(probe);
    return 0;
}

Identification identifyAgent(std::string_view name, const tagAGENTPROBE& request,
                             const std::function<bool(const MSG&)>& stopAt) {
    const GlobalBlock block = GlobalBlock::copyOf(bytesOf(request));
    if (!block)
        return {Outcome::NoMemory};
    const int number = iStartAgentProbe(name, block.handle());
    if (number <= 0)
        return {Outcome::Finished};
    auto& probes = desktopState<Probes>().byNumber;
    const Millis deadline = now() + longestWait;
    if (!pumpUntil([probe = probes[number]] { return !probe->pending; }, longestWait, stopAt)) {
        probes.erase(number);
        return {now() >= deadline ? Outcome::Finished : Outcome::Interrupted};
    }
    HGLOBAL result = 0;
    (void)iPollAgentProbeReq(number, result);
    return {Outcome::Finished, entriesOf(GlobalBlock(result))};
}

}
