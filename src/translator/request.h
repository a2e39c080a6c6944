// The request in hand: its locked blocks, its template and its areas.
#pragma once

#include "platform/memory.h"
#include "services/pduforms/pduforms.h"
#include "services/snmp/codec.h"
#include "translator/service_template.h"

namespace norvessa::xltr {

/// Frees a request that nobody will receive, with its value block.
void discardRequest(LPARAM handle);

class Request {
public:
    explicit Request(HGLOBAL handle) : block_(handle) {}

    /// False when the block cannot be locked or is too short for a header.
    explicit operator bool() const { return block_.as<tagHPD>() != nullptr; }
    HGLOBAL handle() const { return block_.handle(); }
    tagHPD& header() const { return *block_.as<tagHPD>(); }

    /// Finds the template and the areas. `roomMade` says that makeRoom ran for an earlier step.
    XltrResult open(GetServiceTemplate* library, bool roomMade = false);
    /// Replaces the block by one with room for the values.
    XltrResult makeRoom();
    /// Stores the result and posts the block to its reply window.
    void deliver(XltrResult result, MessageId message = WM_XLTR_RESPONSE);

    /// The first message, or the next step of a walk.
    XltrResult buildMessage(bool firstStep, SnmpMessage& message);
    /// Sets `instance` for the object; one in the same row leaves it as it is.
    XltrResult buildInstance(const Object& object, bool firstStep, Oid& instance) const;

    ServiceTemplate form;
    ByteSpan dataArea;
    ByteSpan input;
    /// None until there is room. Never longer than the block that holds it.
    std::optional<ByteSpan> values;

private:
    bool isInline() const { return header().service & inlineTemplateBit; }
    XltrResult findTemplate(GetServiceTemplate* library);
    XltrResult describeTrap(SnmpMessage& message) const;
    XltrResult buildBinding(const Object& object, bool firstStep, Oid& instance, VarBind& binding) const;

    Locked block_;
    Locked templateBlock_;
    Locked valueBlock_;
    GetServiceTemplate* library_ = nullptr;
};

}
