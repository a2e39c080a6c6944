// Passes over the work lists, and answers.
#include "hostsync/work_lists.h"

#include "hostsync/tables.h"
#include "services/devdb/agntbook.h"
#include "services/reqpack/reqpack.h"

#include <fmt/format.h>

namespace norvessa::hostsync {
namespace {

// The numbers appear in the log. Those without a value follow on from 1102, so CodeNoSuchName is
// 1103 and CodeOtherResult 1104; a new entry between them would shift them.
enum AnswerCode {
    CodeAnswered = 1,
    CodeTimedOut = 1102,
    CodeNoSuchName,
    CodeOtherResult,
    CodeUndecodable = 1201
};

// The block is decoded only if the request succeeded, so the value means something only with
// CodeAnswered. Both answerLine and onAnswer check the code first.
AnswerCode decode(const GlobalBlock& block, XltrResult result, SnmpValue& value) {
    if (result != XltrResult::Success)
        return result == XltrResult::TimedOut     ? CodeTimedOut
               : result == XltrResult::NoSuchName ? CodeNoSuchName
                                                  : CodeOtherResult;
    return iDecodeHpdVarbind(block.handle(), value) == 0 ? CodeAnswered : CodeUndecodable;
}

// A timeout ends the line after "Ret.Code:1102". An answered number always has size 1, an object
// ID the count of its parts.
std::string answerLine(const tagNETADDR& address, AnswerCode code, const SnmpValue& value) {
    const std::string start = fmt::format("XLTR Resp. For:{}. Ret.Code:{}", address.text(), +code);
    if (code != CodeAnswered)
        return start + "\n";
    return value.isNumber()
               ? fmt::format("{}, Data:{}, Size:1\n", start, value.number)
               : fmt::format("{}, Data:{}, Size:{}\n", start, oidText(value.oid), value.oid.size());
}

}

void WorkLists::addDevice(const tagHXOBJECTREC& object, bool described) {
    tagDEVWORKREC device = tagDEVWORKREC::of(context_, object);
    device.described = described;
    // The record has to go first, since add refuses an address that has one. Without a description
    // an existing record keeps its progress and only takes the new name.
    if (described) // The operator may have given another community than the one being tried.
        devices_.records.erase(object.address);
    if (!devices_.add(device))
        devices_.records.at(object.address).object.name = object.name;
}

void WorkLists::addObjectIdRequest(const tagNETADDR& address) {
    // If the network has a representative, the community is looked up for that NMM, though the
    // request is still addressed to the device. An address already in the list keeps its present
    // request.
    const tagNETADDR nmm = findRepresentative(context_, address);
    tagOIDWORKREC request{{address}};
    bGetDevCommunity(context_.db, nmm.empty() ? address : nmm, ParamReadCommunity, request.community,
                     request.timeoutSeconds);
    objectIds_.add(request);
}

// The address may stay in the waiting and done queues. That does no harm, because both are checked
// against the records before use.
void WorkLists::forget(const tagNETADDR& address) {
    devices_.records.erase(address);
    objectIds_.records.erase(address);
    networks_.forget(address);
}

template <class Record>
void WorkLists::sendWaiting(WorkList<Record>& list, const std::function<void(Record&, bool)>& afterSend) {
    while (!list.waiting.empty() && sender_.maySend()) {
        Record* const record = list.find(list.waiting.front(), Waiting);
        // Must come before file, which puts a record that is still waiting back at the front;
        // popping afterwards would remove that new entry. The record pointer stays valid, since it
        // points into the map and not the queue.
        list.waiting.pop_front();
        if (record) {
            afterSend(*record, sender_.send(*record));
            list.file(*record);
        }
    }
}

void WorkLists::applyResult(const tagDEVWORKREC& device) {
    // An agent that isn't advanced is polled as an ordinary device, unless the operator described
    // it as the network's NMM; then it only brings up a message.
    if (device.object.agentFlag != AgentAdvanced)
        return device.described ? context_.postText(Text::NotAdvanced, device.address.text())
                                : changePollTable(context_, DBCHG_ADD, device.object);
    // A described NMM displaces the present one. The old entry must go first, because
    // changeRepNmmTable adds only where the network has none. It is deleted directly, as
    // changeRepNmmTable would put a peer in its place.
    const tagNETADDR old = findRepresentative(context_, device.address);
    if (device.described && !old.empty() && old != device.address &&
        !bPutRepNmm(context_.db, HX_TABLES_READY, DBCHG_DELETE, old))
        return;
    changeRepNmmTable(context_, DBCHG_ADD, device.object);
    networks_.finish(device.address);
}

void WorkLists::finishDevice(const tagDEVWORKREC& device) {
    context_.log(fmt::format("Device Done:{}, (St){}, (OP){}, {}, (QNDX){}, (Dev){}, {}\n",
                             device.address.text(), +device.state, onlyStage, +device.question, device.dbType,
                             device.deviceType, +device.object.agentFlag));
    // An advanced NMM must not take the place of a named representative that is still being checked.
    if (device.described || device.object.agentFlag != AgentAdvanced ||
        !networks_.isCheckingNamedRepresentative(device.address))
        applyResult(device);
    else
        storeAttributes(context_, lGetDevRecByNetAddr(context_.db, device.address), DBCHG_ADD, device.object);
    // A description that didn't lead to an advanced NMM leaves the platform's object as it is.
    if (device.described && device.object.agentFlag != AgentAdvanced)
        return;
    tagHXOBJECTREC object{.address = device.address};
    // Reads the platform's record first, so that a name or object ID this device didn't yield
    // isn't lost in the write.
    context_.host.bReadHostObject(device.address, object);
    if (!device.object.name.empty())
        object.name = device.object.name;
    if (device.object.hasObjectId)
        object.setSysObjectId(device.object.sysObjectId());
    object.type = device.object.type;
    object.agentFlag = device.object.agentFlag;
    object.change = DBCHG_MODIFY;
    writeObject(context_, object);
}

void WorkLists::workOnDevices() {
    sendWaiting<tagDEVWORKREC>(devices_, [this](tagDEVWORKREC& device, bool sent) {
        context_.log(fmt::format("Device Waiting:{}, (X.Ret){:d}, (St.){}, (OP){}, {}\n",
                                 device.address.text(), sent, +device.state, onlyStage, +device.question));
        // A request that couldn't be sent is handled like one that got no answer, so the device
        // moves on instead of waiting for a reply that can't come.
        if (!sent)
            device.take(std::nullopt, "");
    });
    // These are copies, and the originals stay in the list until pass drops them.
    for (const tagDEVWORKREC& device : devices_.doneRecords())
        finishDevice(device);
}

void WorkLists::workOnObjectIds() {
    sendWaiting<tagOIDWORKREC>(objectIds_, [](auto&&...) {});
    for (const tagOIDWORKREC& request : objectIds_.doneRecords()) {
        tagHXOBJECTREC object{.address = request.address};
        if (context_.host.bReadHostObject(request.address, object))
            object.change = DBCHG_MODIFY;
        object.setSysObjectId(request.sysObjectId);
        // The lengths differ if the object didn't take the whole ID; a shortened one is not
        // written.
        if (request.state == Answered && object.objectIdLength == request.sysObjectId.size())
            writeObject(context_, object);
    }
}

void WorkLists::logCounters() const {
    if (!context_.settings.log)
        return;
    // The queue can hold addresses whose records are gone. With 3 records and 5 queued addresses
    // this gives 3, where the unsigned subtraction below would otherwise wrap round.
    const size_t total = devices_.records.size(), waiting = std::min(devices_.waiting.size(), total);
    context_.log(fmt::format("Flags :: Device:(T){}, (W){}, (P){}, (D){}\n", total, waiting, total - waiting,
                             devices_.done.size()));
    constexpr size_t firstCapacity = 255, growth = 100;
    size_t capacity = firstCapacity;
    // Only a figure for the log: up to 255 networks give 255, 256 give 355 and 356 give 455.
    while (capacity < networks_.size())
        capacity += growth;
    context_.log(fmt::format("Flags :: Subnet:(T){}, (NoRep){}, (O){}, {},{:d}\n", networks_.size(),
                             networks_.withoutAgent(), capacity, networks_.outstanding(),
                             networks_.hasMoreWork()));
}

void WorkLists::pass() {
    // A call made while a pass is running returns at once.
    if (std::exchange(passRunning_, true))
        return;
    sender_.beginPass();
    // Object ID requests alone call for a pass only while handOver holds.
    const bool needed = hasWork() || (context_.handOver() && !objectIds_.records.empty());
    // Stalled means that work was there but access failed; a pass with nothing to do clears the
    // mark.
    stalled_ = needed && !context_.withAccess(Flow::ToSuite, [this] {
        networks_.step();
        workOnDevices();
        workOnObjectIds();
    });
    if (needed && !stalled_) {
        // Stored on both sides; a pass that failed finishes the same records again.
        devices_.dropDone();
        objectIds_.dropDone();
        networks_.afterStep();
        // Also true with no networks at all, as 0 equals 0.
        if (networks_.withoutAgent() == networks_.size())
            context_.hideStatus();
        logCounters();
        // With no room, the next answer asks for the next pass.
        const bool waiting =
            !devices_.waiting.empty() || !objectIds_.waiting.empty() || networks_.hasMoreWork();
        if (waiting && sender_.hasRoom() && !context_.background)
            context_.requestPass();
    }
    passRunning_ = false;
}

/// Whether a pass should follow.
bool WorkLists::route(const tagNETADDR& address, uint16_t requestId, const std::optional<SnmpValue>& answer) {
    // The request ID must match as well as the address, so a late answer to an earlier request
    // can't move the record on.
    if (tagDEVWORKREC* const device = devices_.find(address, Outstanding);
        device && device->requestId == requestId) {
        device->take(answer, context_.settings.m9BasicList);
        devices_.file(*device);
    } else if (networks_.awaits(requestId)) {
        std::optional<bool> passWanted;
        const auto take = [&] { passWanted = networks_.onAnswer(address, requestId, answer); };
        // If access fails, the answer is taken without it. The passWanted check keeps it from
        // being taken twice when the function did run but withAccess still reported failure.
        if (!context_.withAccess(Flow::ToSuite, take) && !passWanted)
            take(); // Or its network would wait for ever.
        return passWanted.value_or(true);
    } else if (tagOIDWORKREC* const request = objectIds_.find(address, Outstanding);
               request && request->requestId == requestId) {
        // A failed request also leaves the outstanding state, but workOnObjectIds writes only
        // those that were answered.
        request->state = answer ? Answered : Failed;
        request->sysObjectId = answer ? answer->oid : Oid();
        objectIds_.file(*request);
    }
    // An answer that fits no record still asks for a pass, since it has made room for waiting
    // requests.
    return true;
}

void WorkLists::onAnswer(GlobalBlock block) {
    const auto header = readBlock<tagHPD>(block.handle());
    if (!header || header->replyWindow != context_.window)
        return;
    // Counted before the result is looked at, so failed and undecodable answers free their place
    // too. Blocks for another window have already been turned away.
    sender_.answered();
    SnmpValue value;
    const AnswerCode code = decode(block, header->result, value);
    context_.log(answerLine(header->target, code, value));
    if (route(header->target, header->requestId, code == CodeAnswered ? std::optional(value) : std::nullopt))
        context_.requestPass();
}

}
