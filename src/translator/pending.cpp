// The life of a request: validation, sending, its answer or its time-out, and delivery.
#include "services/core/nmcore.h"
#include "translator/engine.h"

namespace norvessa::xltr {
namespace {

XltrResult agentError(int32_t status) {
    const bool known = status >= ErrorTooBig && status <= ErrorGeneral;
    return known ? static_cast<XltrResult>(static_cast<int>(XltrResult::AgentErrorBase) + status)
                 : XltrResult::GenErr;
}

}

void Engine::take(Request& request) {
    tagXLTRPEND* entry = nullptr;
    if (const XltrResult result = validate(request, entry); failed(result))
        return request.deliver(result);
    const Operation operation = request.form.operation;
    if (operation == Operation::Trap)
        return request.deliver(sendTrap(request), WM_XLTR_TRAP_SENT);

    XltrResult result = operation < Operation::Get || operation > Operation::Trap ? XltrResult::BadOperation
                        : request.form.isWalk()                                   ? startWalk(request, *entry)
                                                                                  : XltrResult::Success;
    if (!failed(result))
        result = sendStep(request, *entry, true);
    if (failed(result))
        finish(request, *entry, result);
}

XltrResult Engine::validate(Request& request, tagXLTRPEND*& entry) {
    const tagHPD& header = request.header();
    for (const tagXLTRPEND& other : pending_)
        if (other.countdown != 0 && other.client == header.replyWindow &&
            other.clientRequestId == header.requestId)
            return XltrResult::Duplicate;
    const auto unused = std::ranges::find(pending_, 0, &tagXLTRPEND::request);
    if (unused == pending_.end())
        return XltrResult::TableFull;
    entry = &*unused;
    return request.open(getTemplate_);
}

XltrResult Engine::startWalk(Request& request, tagXLTRPEND& entry) {
    if (!request.form.rowCount)
        return XltrResult::NoRowCount;
    const size_t rowSize = request.form.rowCount->rowSize;
    if (rowSize == 0)
        return XltrResult::OutOfBounds;
    entry.roomMade = !request.values;
    if (const XltrResult result = entry.roomMade ? request.makeRoom() : XltrResult::Success; failed(result))
        return result;
    entry.walk = {std::min<size_t>(request.header().dataSize, request.values->size()), rowSize};
    return XltrResult::Success;
}

XltrResult Engine::sendStep(Request& request, tagXLTRPEND& entry, bool firstStep) {
    SnmpMessage message;
    const uint32_t requestId = lNmNextRequestId();
    message.requestId = static_cast<int32_t>(requestId);
    if (const XltrResult result = request.buildMessage(firstStep, message); failed(result))
        return result;
    const auto packet = encodeSnmp(message);
    if (!packet)
        return XltrResult::EncodingFailed;
    tagHPD& header = request.header();
    if (!stacks_.sendRequest(header, requestId, *packet) || window_ == 0)
        return XltrResult::SendFailed;

    entry.request = request.handle();
    entry.client = header.replyWindow;
    entry.clientRequestId = header.requestId;
    entry.snmpRequestId = requestId;
    const int minimum =
        header.transport == TransportOutOfBand ? outOfBandMinimumTicks_ : networkMinimumTicks_;
    entry.countdown = static_cast<uint16_t>(std::max<int>(Millis(header.timeoutMs) / tickPeriod, minimum));
    if (entry.walk) {
        entry.walk->asked = std::move(message.bindings.front().name);
        entry.walk->atFirstStep = firstStep;
    }
    return XltrResult::Success;
}

XltrResult Engine::sendTrap(Request& request) {
    SnmpMessage message;
    if (const XltrResult result = request.buildMessage(true, message); failed(result))
        return result;
    const auto packet = encodeSnmp(message);
    if (!packet)
        return XltrResult::EncodingFailed;
    return stacks_.sendTrap(request.header().target, *packet) ? XltrResult::Success : XltrResult::SendFailed;
}

void Engine::match(const SnmpMessage& answer) {
    const auto entry = std::ranges::find_if(pending_, [&](const tagXLTRPEND& candidate) {
        return candidate.request != 0 && candidate.snmpRequestId == static_cast<uint32_t>(answer.requestId);
    });
    if (entry == pending_.end()) {
        ++counters_.unmatchedAnswers;
        return;
    }
    Request request(entry->request);
    // A client that has freed or reused the block has taken it back.
    if (!request || request.header().replyWindow != entry->client ||
        request.header().requestId != entry->clientRequestId)
        *entry = {};
    else if (const auto result = process(request, *entry, answer))
        finish(request, *entry, *result);
}

std::optional<XltrResult> Engine::process(Request& request, tagXLTRPEND& entry, const SnmpMessage& answer) {
    if (const XltrResult result = request.open(getTemplate_, entry.roomMade); failed(result))
        return result;
    if (answer.errorStatus != ErrorNone) {
        const bool endOfMib = answer.errorStatus == ErrorNoSuchName && entry.walk && entry.walk->rows > 0;
        // Clients take an error-index beside a result of success for a bad index.
        if (request.header().isRecordForm() && !endOfMib)
            request.header().errorIndex = static_cast<uint8_t>(std::clamp(answer.errorIndex, 0, UINT8_MAX));
        return endOfMib ? XltrResult::Success : agentError(answer.errorStatus);
    }
    if (answer.bindings.size() < request.form.objects.size() || answer.bindings.empty())
        return XltrResult::WrongObject;
    if (request.form.operation == Operation::Set)
        return XltrResult::Success;
    if (const XltrResult result = request.values ? XltrResult::Success : request.makeRoom(); failed(result))
        return result;
    if (answer.bindings.size() != request.form.objects.size())
        return XltrResult::NotAnObjectEntry;
    if (!entry.walk)
        return (request.form.operation == Operation::GetNext ? storeSelfDescribing
                                                             : storeGetAnswer)(request, answer.bindings);
    if (!request.form.rowCount)
        return XltrResult::NoRowCount;
    if (const auto ending = storeWalkStep(request, *entry.walk, answer.bindings))
        return ending;
    const XltrResult sent = sendStep(request, entry, false);
    return failed(sent) ? std::optional(sent) : std::nullopt;
}

void Engine::sweep() {
    for (tagXLTRPEND& entry : pending_) {
        if (entry.request != 0 && entry.countdown != 0)
            --entry.countdown;
        else if (entry.request != 0)
            timeOut(entry);
    }
}

void Engine::timeOut(tagXLTRPEND& entry) {
    Request request(entry.request);
    if (!request) { // A freed block never comes back, so its entry would be lost for good.
        entry = {};
        return;
    }
    stacks_.cancel(request.header(), entry.snmpRequestId);
    const bool resent = entry.walk && !failed(request.open(getTemplate_, entry.roomMade)) &&
                        !std::exchange(entry.walk->resent, true) &&
                        !failed(sendStep(request, entry, entry.walk->atFirstStep));
    if (!resent)
        finish(request, entry, XltrResult::TimedOut);
}

void Engine::finish(Request& request, tagXLTRPEND& entry, XltrResult result) {
    if (entry.walk) {
        const XltrResult counted = request.form.rowCount
                                       ? writeCount(request.input, *request.form.rowCount, entry.walk->rows)
                                       : XltrResult::NoRowCount;
        result = failed(result) ? result : counted;
    }
    entry = {};
    request.deliver(result);
}

}
