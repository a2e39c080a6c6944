// The platform's objects as texts.
#include "companions/hostplatform/objects.h"

#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::companions {

namespace {

/// HOSTLINK copies the type and name into the device database, whose listing `devices import` must read
/// back: a control character there (a Ctrl-Z ends a text file) would make the listing's row a bad one.
bool isPrintable(std::string_view text) {
    return std::ranges::none_of(text, [](char c) { return static_cast<uint8_t>(c) < ' '; });
}

}

std::string addObject(std::string_view address, std::string_view type, std::string_view name) {
    tagHXOBJECTREC object{.address = tagNETADDR::parse(address).value_or(tagNETADDR{})};
    if (splitWords(type).size() != 1 || type.size() > longestClass || !isPrintable(type))
        return "the type must be one printable word, such as BOX, BRIDGE, SWITCH or ROUTER";
    if (name.size() > longestName || !isPrintable(name))
        return "a name has at most 25 printable characters";
    object.type = toUpper(trim(type));
    object.name = trim(name);
    return addHostObjects({&object, 1});
}

std::vector<std::string> objectCells(const tagHXOBJECTREC& object) {
    return {object.address.text(), escapeForLog(object.type.view()), object.name.str(),
            object.agentFlag == AgentAdvanced   ? "advanced"
            : object.agentFlag == AgentOrdinary ? "ordinary"
                                                : "",
            oidText(object.sysObjectId())};
}

tagNETADDR representativeOf(const tagNETADDR& address) {
    const DevDb db;
    for (const tagREPNMMREC& nmm : readRepNmmList(db).value_or(std::vector<tagREPNMMREC>()))
        if (bNmSameNet(nmm.address, address))
            return nmm.address;
    return {};
}

}
