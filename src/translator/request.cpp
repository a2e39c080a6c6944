// Opening, enlarging and delivering a request block.
#include "translator/request.h"

#include "platform/windows.h"

namespace norvessa::xltr {

void discardRequest(LPARAM handle) {
    if (const auto header = readBlock<tagHPD>(lowWord(handle)))
        globalFree(header->valueBlock);
    globalFree(lowWord(handle));
}

XltrResult Request::findTemplate(GetServiceTemplate* library) {
    if (isInline())
        return form.read(dataArea, dataArea);
    if (header().isRecordForm() && header().ownTemplate != 0) {
        templateBlock_ = Locked(header().ownTemplate);
        return templateBlock_ ? form.read(templateBlock_.bytes(), templateBlock_.bytes())
                              : XltrResult::LockFailed;
    }
    ByteSpan entries, base;
    const int found = library(1, header().service, entries, base);
    return found < 0 ? static_cast<XltrResult>(-std::max(found, -UINT8_MAX)) : form.read(entries, base);
}

XltrResult Request::open(GetServiceTemplate* library, bool roomMade) {
    library_ = library;
    if (block_.bytes().size() < header().dataOffset())
        return XltrResult::OutOfBounds;
    dataArea = block_.bytes().subspan(header().dataOffset());
    if (const XltrResult result = findTemplate(library); failed(result))
        return result;
    if (header().isRecordForm())
        header().inputSize = form.inputSize;
    if (form.bindingCount == 0 && form.operation != Operation::Trap)
        return XltrResult::NoBindings;
    if (dataArea.size() < form.inputSize)
        return XltrResult::OutOfBounds;
    input = dataArea.first(form.inputSize);

    if (header().valueAreaReady == 0 && !roomMade)
        return XltrResult::Success;
    if (roomMade || form.operation == Operation::Trap || header().valueBlock == 0) {
        values = dataArea.subspan(form.inputSize);
        return XltrResult::Success;
    }
    valueBlock_ = Locked(header().valueBlock);
    values = valueBlock_.bytes();
    return valueBlock_ ? XltrResult::Success : XltrResult::LockFailed;
}

XltrResult Request::makeRoom() {
    const size_t kept = header().dataOffset() + form.inputSize;
    Locked larger(globalAlloc(kept + header().dataSize));
    if (!larger)
        return XltrResult::NoMemory;
    ByteWriter(larger.bytes()).bytes(block_.bytes().first(kept));
    moveAttachments(handle(), larger.handle());
    globalFree(handle());
    block_ = std::move(larger);
    form = {};
    input = {};
    return open(library_, true);
}

void Request::deliver(XltrResult result, MessageId message) {
    header().result = result;
    if (header().replyWindow == HWND_BROADCAST ||
        !postMessage({header().replyWindow, message, 0, handle(), discardRequest}))
        discardRequest(handle());
}

}
