// REQPACK: builds record-form request blocks for objects of the MIB database, and decodes their replies.
//
// Who owns what: object lists, objects blocks and instances stay the caller's, who may use them for many
// requests and frees them. A request has a template (+9) and an objects block (+13) of its own, attached to
// it, so they go however the request is freed. A plain copy of its bytes borrows them and frees nothing.
#pragma once

#include "services/mib/oidbase.h"
#include "shared/locator.h"
#include "shared/request_block.h"

namespace norvessa::inline services {

enum RequestKind : uint16_t { RequestGet = 1, RequestSet = 3, RequestTable = 4, RequestRange = 5 };

/// Whom to ask, and where the answer goes.
struct HpdTarget {
    tagNETADDR address;
    std::string community;
    uint16_t timeoutSeconds = 0; ///< Capped at what the block's field holds.
    HWND replyWindow = 0;
    uint16_t requestId = 0;
    Transport mode = TransportNetwork; ///< TransportOutOfBand asks for the longer minimum time-out.
};

/// These four give 0 on failure.
[[nodiscard]] HGLOBAL hBuildHpdObjects(HGLOBAL objectList, RequestKind kind);
[[nodiscard]] HGLOBAL vAddHpdInstance(const tagCOMPLOCATOR& locator);
/// With an instance (else 0), a get or a set names that row of each table object, and a range covers the
/// rows that agree with the locator's leading non-zero index parts. A table request takes every row.
[[nodiscard]] HGLOBAL hBuildHpd(HGLOBAL objects, HGLOBAL instance, const HpdTarget& target);
[[nodiscard]] HGLOBAL hBuildRangeHpd(HGLOBAL objectList, const tagCOMPLOCATOR& instance,
                                     const HpdTarget& target);
/// All of the above in one step. `names` are objects, groups or tables.
[[nodiscard]] GlobalBlock buildRequest(const std::vector<std::string>& names, RequestKind kind,
                                       const HpdTarget& target, const tagCOMPLOCATOR& instance = {});
/// Fills in the value of the index-th object of a set request.
[[nodiscard]] bool setHpdValue(HGLOBAL request, size_t index, const SnmpValue& value);

inline void vFreeHpd(HGLOBAL block) {
    globalFree(block);
}

/// The kind of the request whose template (+9) this is; 0 for a handle that is none.
int iGetHpdKind(HGLOBAL serviceTemplate);
/// The rows of a table or range reply; 1 for any other.
int iGetHpdVarbindCount(HGLOBAL reply);
/// The index-th object of each row. These three give 0 on success.
[[nodiscard]] int iGetVarbindObject(HGLOBAL reply, size_t index, const MibObject*& object);
/// The first value of a reply.
[[nodiscard]] int iDecodeHpdVarbind(HGLOBAL reply, SnmpValue& value);
/// The value of `object` at the cursor, which moves on to the next one.
[[nodiscard]] int iDecodeNextValue(const MibObject& object, ByteReader& cursor, SnmpValue& value);

struct Cell {
    const MibObject* object;
    SnmpValue value;

    std::string text() const { return vFormatValueText(*object, value); }
    tagNETADDR address() const { return tagNETADDR::fromBytes(value.bytes); }
    MacAddress mac() const { return ByteReader(value.bytes).record<MacAddress>(); }
};
using Row = std::vector<Cell>;

/// Every row of a reply, whatever its result code; nothing when the block is not one of REQPACK's.
std::optional<std::vector<Row>> decodeRows(HGLOBAL reply);

}
