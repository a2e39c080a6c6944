// Building and reading CFG files.
#include "bootcfg/agentset/cfg_file.h"

#include "platform/text.h"
#include "services/core/nmcore.h"

#include <fmt/format.h>

namespace norvessa::bootcfg {
namespace {

constexpr char endOfText = '\x1A';
constexpr size_t longestExportedCommunity = 20;

struct Dialect {
    std::string_view mask, gateway, trapReceiver, read, write, cfgName, address;
    std::string_view imageMark; ///< A template's lines that hold this are dropped.
};
constexpr Dialect mibKeys{"zvAgMyIfNxtBootNetMask.",
                          "zvAgInfoNxtBootDfltGwAddr.0",
                          "zvAgTrpRcvrNetAddr.1",
                          "zvAgComStrRo",
                          "zvAgComStrRw",
                          "zvAgMyIfCfgFname.",
                          "zvAgMyIfNxtBootIpAddr.",
                          "zvAgMyIfImgFname"};
constexpr Dialect keywordKeys{
    "netmask", "default-router", "ip-trap-receiver", "read-community", "write-community", "", "", ".img"};

const Dialect& keysOf(bool mibDialect) {
    return mibDialect ? mibKeys : keywordKeys;
}

/// Each with its line end, which the last one gets if it has none.
std::vector<std::string> linesOf(std::string_view text) {
    auto lines = split(text.substr(0, text.find(endOfText)), '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    else if (!lines.empty() && !lines.back().ends_with('\r'))
        lines.back() += '\r';
    for (std::string& line : lines)
        line += '\n';
    return lines;
}

/// A line end in a value (a community, a path) would give the device a line of its own.
std::string assignment(std::string_view key, std::string_view value) {
    return fmt::format("{} {}\r\n", key, asOneLine(value));
}

std::string inQuotes(std::string_view text) {
    return fmt::format("\"{}\"", text);
}

/// The lines for one key: those that replace a template's line, and those added when it has none.
struct Value {
    std::string_view key;
    std::string replacing;
    std::string appended;
};

/// Most keys add the same lines that they replace a template's line with.
Value sameWhenAdded(std::string_view key, std::string lines) {
    return {key, lines, lines};
}

/// The mask is added once, without an interface number.
Value maskValue(const DeviceSetup& setup, std::string_view key) {
    const size_t interfaces = !setup.macTexts[2].empty() ? 3 : !setup.macTexts[1].empty() ? 2 : 1;
    Value value{key, "", assignment(key, setup.subnetMask.text())};
    for (size_t n = 1; n <= interfaces; ++n)
        value.replacing += assignment(fmt::format("{}{}", key, n), setup.subnetMask.text());
    return value;
}

/// A line for each interface that has an IP address.
std::string forEachAddress(const tagDEVSETUP& record, std::string_view key, const auto& valueFor) {
    std::string lines;
    for (size_t i = 0; i < mostInterfaces; ++i)
        if (!record.ip[i].empty())
            lines += assignment(fmt::format("{}{}", key, i + 1), valueFor(record.ip[i]));
    return lines;
}

/// In the order in which missing ones are appended.
std::vector<Value> valuesOf(const DeviceSetup& setup, bool mib) {
    const Dialect& keys = keysOf(mib);
    const std::string receiver =
        mib ? assignment(keys.trapReceiver, setup.trapReceiver.text() + " ") +
                  assignment("zvAgTrpRcvrComm.1", inQuotes(setup.trapCommunity))
            : assignment(keys.trapReceiver,
                         setup.trapReceiver.text() + " trap-community " + setup.trapCommunity);
    std::vector<Value> values{maskValue(setup, keys.mask),
                              sameWhenAdded(keys.gateway, assignment(keys.gateway, setup.gateway.text())),
                              sameWhenAdded(keys.read, assignment(keys.read, setup.communities.read)),
                              sameWhenAdded(keys.write, assignment(keys.write, setup.communities.write)),
                              sameWhenAdded(keys.trapReceiver, receiver)};
    if (mib) {
        const auto cfgPath = [&](const tagNETADDR&) { return inQuotes(setup.record.cfgPath.view()); };
        values.push_back(
            sameWhenAdded(keys.address, forEachAddress(setup.record, keys.address, vNmAddrToText)));
        // The file's own name only ever takes the place of a template's line.
        values.push_back({keys.cfgName, forEachAddress(setup.record, keys.cfgName, cfgPath), ""});
    }
    return values;
}

std::string mibImageLines(const DeviceSetup& setup) {
    std::string lines, subImages;
    for (size_t i = 0; i < mostInterfaces; ++i)
        if (!setup.macTexts[i].empty())
            lines += fmt::format("zvAgMyIfImgFname.{} \"{}\"\r\n", i + 1,
                                 asOneLine(setup.record.imagePath.view()));
    for (size_t k = 0; k < mostSubImages; ++k)
        if (!setup.subImages[k].empty())
            subImages += fmt::format("zvDCMImgFname.{0} \"{1}\"\r\nDCM.{0} zvSubAgInfoWriteCfg\r\n", k + 1,
                                     asOneLine(setup.subImages[k]));
    return subImages.empty() ? lines : lines + subImages + "zvDCMInfoImgSaveMode.* writeIfDiff\r\n";
}

/// What follows the line's first blank or tab.
std::string_view valueOf(std::string_view line) {
    line = line.substr(0, line.find_first_of("\r\n"));
    const size_t gap = line.find_first_of(" \t");
    return gap == line.npos ? "" : line.substr(gap + 1);
}

std::string_view upToQuote(std::string_view value) {
    value.remove_prefix(value.starts_with('"'));
    return value.substr(0, value.find('"'));
}

/// A community may itself start with a quote, so only a pair that ends the word counts as quoting.
std::string_view wholeCommunity(std::string_view value) {
    const size_t closing = value.starts_with('"') ? value.find('"', 1) : value.npos;
    const bool quoted = closing != value.npos && trim(value.substr(closing + 1, 1)).empty();
    return quoted ? upToQuote(value) : value;
}

/// Which lines of a CFG file set a community, and what of them it is. A later line overrides an earlier.
struct CommunityRule {
    bool (*names)(std::string_view line, std::string_view key);
    std::string_view (*community)(std::string_view value);
    bool emptyOverrides;
};

/// What the export reads: any line that mentions a key, up to a quote; an empty value counts as none.
constexpr CommunityRule mentioning{[](auto line, auto key) { return contains(line, key); }, upToQuote, true};
/// What the dialog wrote: a line that starts with the key, and its whole value.
constexpr CommunityRule assigning{[](auto line, auto key) { return line.starts_with(key); }, wholeCommunity,
                                  false};

/// Starts from `found`. A line that names both keys sets the read community.
Communities readCommunities(std::string_view text, bool mibDialect, const CommunityRule& rule,
                            Communities found) {
    const Dialect& keys = keysOf(mibDialect);
    for (const std::string& line : linesOf(text)) {
        const bool read = rule.names(line, keys.read);
        if (line.starts_with('#') || (!read && !rule.names(line, keys.write)))
            continue;
        const std::string_view community = rule.community(valueOf(line));
        if (!community.empty() || rule.emptyOverrides)
            (read ? found.read : found.write) = community;
    }
    return found;
}

}

std::string buildCfgText(const DeviceSetup& setup, std::string_view templateText) {
    const bool mib = setup.record.multiInterface;
    std::vector<Value> values = valuesOf(setup, mib);
    std::string text = mib ? mibImageLines(setup) : asOneLine(setup.record.imagePath.view()) + "\r\n";
    for (const std::string& line : linesOf(templateText)) {
        const std::string compared = mib ? line : toLower(line);
        if (!line.starts_with('#') && contains(compared, keysOf(mib).imageMark))
            continue;
        const auto value =
            std::ranges::find_if(values, [&](const Value& v) { return compared.starts_with(v.key); });
        text += value == values.end() ? line : value->replacing;
        if (value != values.end())
            value->appended.clear();
    }
    for (const Value& value : values)
        text += value.appended;
    return text;
}

Communities mentionedCommunities(std::string_view text, bool mibDialect) {
    const Communities found = readCommunities(text, mibDialect, mentioning, {});
    const auto finish = [](const std::string& value, DefaultCommunity which) {
        return (value.empty() ? defaultCommunity(which) : value).substr(0, longestExportedCommunity);
    };
    return {finish(found.read, DefaultCommunity::Read), finish(found.write, DefaultCommunity::Write)};
}

Communities assignedCommunities(std::string_view text, bool mibDialect) {
    return readCommunities(text, mibDialect, assigning, mentionedCommunities(text, mibDialect));
}

std::string communityComments(const Communities& communities, bool mibDialect) {
    const Dialect& keys = keysOf(mibDialect);
    return "# " + assignment(keys.read, communities.read) + "# " + assignment(keys.write, communities.write);
}

}
