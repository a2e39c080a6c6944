// Reading cells, for all views.
#include "popups/nodediag/report.h"

#include "platform/text.h"
#include "services/core/device_kinds.h"

namespace norvessa::nodediag {

bool isNamed(const Cell& cell, std::string_view fragment) {
    return contains(cell.object->name, fragment);
}

const Cell& cellNamed(const Row& row, std::string_view fragment) {
    static const Cell none{};
    const auto found = std::ranges::find_if(row, [=](const Cell& cell) { return isNamed(cell, fragment); });
    return found != row.end() ? *found : none;
}

Field macNameField(HDEVDB db, const Cell& cell) {
    constexpr size_t longestMacName = 13;
    return textField(cell.object ? cutText(vGetMacName(db, cell.mac()), longestMacName) : notAvailable);
}

uint16_t hubKindOf(const Cell& sysObjectId) {
    tagDEVKIND kind;
    return bNmOidToDevKind(sysObjectId.value.oid, kind) ? kind.kind : uint16_t{MediaNone};
}

}
