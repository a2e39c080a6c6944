// Expanding the template of a tool.
#include "mapview/segmap/tool_line.h"

#include "platform/text.h"
#include "services/core/device_kinds.h"
#include "services/devdb/agntbook.h"
#include "services/launch/command_template.h"

namespace norvessa::mapview {
namespace {

// Turns a tool's template into the words of a command line. The template is split into items;
// those starting with a dash or with ~n are filled from ToolValues, and the others are kept as
// they are. An item whose value is unknown is dropped, while a length over a limit rejects the
// whole line, so no tool starts with a shortened argument.
constexpr size_t longestTemplate = 255;
constexpr size_t longestItem = 79;

/// Nothing for an item that is dropped.
using Item = std::optional<std::string>;

std::string communityOf(const tagNETADDR& address, SnmpParam kind) {
    std::string community;
    uint16_t timeout = 0;
    vGetCommunity(address, kind, community, timeout);
    return community;
}

std::string_view networkWord(uint16_t media) {
    return media == MediaEthernet ? "ethernet" : media == MediaTokenRing ? "tokenring" : "";
}

Item expandSwitch(const std::string& item, const ToolValues& values) {
    const auto fill = [&](auto value, bool known = true) {
        // The item itself is the format for its value. An empty Item means that it is dropped.
        return known ? formatTemplateItem(item, value) : Item();
    };
    const bool addressed = !values.address.empty();
    switch (item[1]) {
    case 'I': return fill(values.agent.I);
    case 'c': return fill(values.frame);
    case 'd': return fill(values.deviceKind, values.deviceKind != 0);
    case 'j': return fill(networkWord(values.media));
    case 'l': return fill(values.matrixIndex, values.matrixIndex != 0);
    case 'n': return fill(values.address.text(), addressed);
    case 'p': return {};
    case 'r': return fill(communityOf(values.address, ParamReadCommunity), addressed);
    case 's': return fill(values.agent.s);
    case 't': return fill(vGetTimeout(values.address), addressed);
    case 'w': return fill(communityOf(values.address, ParamWriteCommunity), addressed);
    case 'x': return fill(values.ringSpeed, values.ringSpeed != 0);
    // An unlisted letter followed by % is dropped, as no value exists for it: -q%s goes, -quiet
    // stays. A lone dash also ends up here, since item[1] is then the terminating NUL, and is
    // kept.
    default: return item.size() > 2 && item[2] == '%' ? Item() : item;
    }
}

Item expandItem(const std::string& item, const ToolValues& values) {
    // The whole item is replaced by the bare address, with nothing of ~n left in front.
    if (item.starts_with("~n"))
        return values.address.empty() ? Item() : values.address.text();
    return item.starts_with('-') ? expandSwitch(item, values) : item;
}

}

std::optional<std::vector<std::string>> expandToolTemplate(std::string_view form, const ToolValues& values) {
    if (form.size() > longestTemplate)
        return std::nullopt;
    std::vector<std::string> words;
    for (const std::string& item : splitCommandLine(form)) {
        const Item word = expandItem(item, values);
        // The limit is tested after filling and for dash items only; a long program path is
        // bounded by the check of the joined line.
        if (word && item.starts_with('-') && word->size() > longestItem)
            return std::nullopt;
        if (word)
            words.push_back(*word);
    }
    return joinCommandLine(words).size() <= longestCommandLine ? std::optional(words) : std::nullopt;
}

}
