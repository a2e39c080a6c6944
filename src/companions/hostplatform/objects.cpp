// The platform's objects as texts.
#include "companions/hostplatform/objects.h"

#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::companions {

std::string addObject(std::string_view address, std::string_view type, std::string_view name) {
    tagHXOBJECTREC object{.address = tagNETADDR::parse(address).value_or(tagNETADDR{})};
    if (splitWords(type).size() != 1 || type.size() > longestClass)
        return "the type must be one word, such as BOX, BRIDGE, SWITCH or ROUTER";
    if (name.size() > longestName)
        return "a name has at most 25 characters";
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
