// The tags of the boot table, and the parsing of one entry with them.
#include "bootcfg/server/boot_table.h"
#include "bootcfg/server/table_syntax.h"

namespace norvessa::bootcfg {
namespace {

/// What a field comes to. Everything after `EndEntry` refuses the entry.
enum Outcome {
    Taken,
    // Ends the reading at this field but keeps the entry, with what the fields before it have set.
    EndEntry,
    SyntaxError,
    UnknownSymbol,
    BadAddress,
    BadHardwareAddress,
    BadMask,
    BadTimeOffset,
    BadCookie,
    BadAgentText,
};
// Indexed by Outcome, so both lists must keep the same order. The first two texts are empty
// because parseEntry prints none for those outcomes.
constexpr std::string_view complaints[] = {"",
                                           "",
                                           "syntax error in entry",
                                           "unknown symbol in entry",
                                           "bad IP address",
                                           "bad hardware address",
                                           "bad subnet mask",
                                           "bad time offset",
                                           "bad vendor magic cookie",
                                           "system error storing agent information"};

// "ht=1" is Set, "ht@" is Clear and "hn" is Bare.
enum class Form { Set, Clear, Bare };

struct Field {
    Form form;
    std::string_view value;
    const BootTable& table;
    ServerLog& log;
};

template <auto member, auto parse, Outcome failure>
Outcome valueTag(HostEntry& entry, const Field& field) {
    if (field.form == Form::Bare)
        return SyntaxError;
    // Assigns even when the parser fails, so a bad value leaves the member empty rather than as it
    // was. That matters where the entry survives the failure, as with an unknown hardware type.
    entry.*member = field.form == Form::Set ? parse(field.value) : std::nullopt;
    return field.form == Form::Set && !(entry.*member) ? failure : Taken;
}

/// A tag whose bare form means "auto".
template <auto member, auto parse, Outcome failure>
Outcome autoTag(HostEntry& entry, const Field& field) {
    if (field.form != Form::Bare)
        return valueTag<member, parse, failure>(entry, field);
    // The member now holds a value, so a template named later does not replace it.
    entry.*member = NumberOrAuto{};
    return Taken;
}

template <auto member>
Outcome agentTextTag(HostEntry& entry, const Field& field) {
    // A text is required here: the cleared and the bare form are refused, and so is a text that is
    // too long. An empty one, as in dt="", gets a complaint of its own.
    entry.*member = parseString(field.value);
    return field.form != Form::Set || !(entry.*member) ? SyntaxError
           : (entry.*member)->empty()                  ? BadAgentText
                                                       : Taken;
}

Outcome hardwareTypeTag(HostEntry& entry, const Field& field) {
    // An unknown type does not refuse the entry. The fields after it go unread, and a hardware
    // address read before it is dropped.
    const Outcome outcome = valueTag<&HostEntry::hardwareType, parseHardwareType, EndEntry>(entry, field);
    if (outcome == EndEntry)
        entry.hardwareAddress.reset();
    return outcome;
}

Outcome hardwareAddressTag(HostEntry& entry, const Field& field) {
    // Clears first, so that no failure below leaves the earlier address in place.
    entry.hardwareAddress.reset();
    if (field.form != Form::Set)
        return field.form == Form::Clear ? Taken : SyntaxError;
    // The type gives the address its length. Therefore "ht", or a "tc" that supplies the type, has
    // to stand before "ha"; otherwise type 0 is looked up.
    if (const auto length = maphaddrlen(entry.hardwareType.value_or(0)))
        entry.hardwareAddress = parseHardwareAddress(field.value, *length);
    return entry.hardwareAddress ? Taken : BadHardwareAddress;
}

Outcome hostNameTag(HostEntry& entry, const Field& field) {
    // The tag takes no value, since the name itself is the entry's first field.
    entry.sendName = field.form == Form::Bare;
    return field.form == Form::Set ? SyntaxError : Taken;
}

// Copies from the model just those members that are still empty, so what the entry has set itself
// wins wherever "tc" stands. Clearing depends on the order: "sm@" before "tc" is filled again from
// the model, while after "tc" it removes the inherited mask.
void inherit(HostEntry& entry, const HostEntry& model) {
    const auto fill = [&](auto... members) {
        ((entry.*members ? 0 : (entry.*members = model.*members, 0)), ...);
    };
    using H = HostEntry;
    // The address, the hardware address and the three agent texts are not in this list, so a host
    // gets them from its own fields or not at all.
    fill(&H::cookieServers, &H::domainServers, &H::gateways, &H::impressServers, &H::logServers,
         &H::lprServers, &H::nameServers, &H::resourceServers, &H::timeServers, &H::homeDirectory,
         &H::bootFile, &H::options, &H::vendorMagic, &H::sendName, &H::hardwareType, &H::timeOffset,
         &H::subnetMask, &H::bootSize);
}

Outcome templateTag(HostEntry& entry, const Field& field) {
    if (field.form != Form::Set)
        return SyntaxError;
    const std::string name = unquote(field.value);
    const auto address = parseTableAddress(name);
    // The model must already be in the table when this entry is parsed.
    const HostEntry* const model = isHostName(name) ? field.table.findByName(name)
                                   : address        ? field.table.findByAddress(*address)
                                                    : nullptr;
    // A missing model is reported, but the entry goes on with its own fields.
    if (model)
        inherit(entry, *model);
    else
        field.log.breport(fmt::format("can't find tc=\"{}\"", name));
    return Taken;
}

template <auto member>
constexpr auto listTag = valueTag<member, parseAddressList, BadAddress>;
template <auto member>
constexpr auto stringTag = valueTag<member, parseString, SyntaxError>;

struct Symbol {
    std::string_view tag;
    Outcome (*apply)(HostEntry&, const Field&);
};
// applyTag compares exactly two characters, so a tag of another length would never be matched by a
// field with a value.
constexpr Symbol symbol_list[] = {
    {"bf", stringTag<&HostEntry::bootFile>},
    {"cs", listTag<&HostEntry::cookieServers>},
    {"ds", listTag<&HostEntry::domainServers>},
    {"gw", listTag<&HostEntry::gateways>},
    {"ha", hardwareAddressTag},
    {"hd", stringTag<&HostEntry::homeDirectory>},
    {"ht", hardwareTypeTag},
    {"im", listTag<&HostEntry::impressServers>},
    {"ip", valueTag<&HostEntry::address, parseTableAddress, BadAddress>},
    {"lg", listTag<&HostEntry::logServers>},
    {"lp", listTag<&HostEntry::lprServers>},
    {"ns", listTag<&HostEntry::nameServers>},
    {"rl", listTag<&HostEntry::resourceServers>},
    {"sm", valueTag<&HostEntry::subnetMask, parseTableAddress, BadMask>},
    {"to", valueTag<&HostEntry::timeOffset, parseTimeOffset, BadTimeOffset>},
    {"ts", listTag<&HostEntry::timeServers>},
    {"vm", autoTag<&HostEntry::vendorMagic, parseVendorMagic, BadCookie>},
    {"tc", templateTag},
    {"hn", hostNameTag},
    {"bs", autoTag<&HostEntry::bootSize, parseBootSize, SyntaxError>},
    {"dt", agentTextTag<&HostEntry::deviceType>},
    {"fv", agentTextTag<&HostEntry::firmwareVersion>},
    {"av", agentTextTag<&HostEntry::agentVersion>},
};

Outcome applyTag(HostEntry& entry, std::string_view text, const BootTable& table, ServerLog& log) {
    // Cutting at tag.size() instead of 2 keeps a field of one character from making substr throw;
    // it ends as an unknown symbol.
    const std::string_view tag = text.substr(0, 2), rest = text.substr(tag.size());
    const Form form = rest.empty() ? Form::Bare : rest[0] == '@' ? Form::Clear : Form::Set;
    // Tested before the lookup, so "foo=1" is a syntax error, while "zz=1" is an unknown symbol.
    if (form == Form::Set && rest[0] != '=')
        return SyntaxError;
    const auto symbol = std::ranges::find(symbol_list, tag, &Symbol::tag);
    if (symbol == std::end(symbol_list))
        return UnknownSymbol;
    return symbol->apply(entry, {form, rest.substr(rest.empty() ? 0 : 1), table, log});
}

/// The entry's own options add up, and together replace those of a template.
Outcome addOption(HostEntry& entry, ByteWriter& ownOptions, std::string_view text) {
    const auto option = parseGenericOption(text);
    // Writes the whole collection anew each time. The first own option thereby displaces inherited
    // ones, and a template named after it finds the options already set.
    if (option)
        entry.options = ownOptions.bytes(*option).data();
    return option ? Taken : SyntaxError;
}

}

// Reads the fields from left to right into one entry and stops at the first that is not Taken.
// Each handler sees what the earlier ones have set, so the order of the fields matters for "tc",
// "ht" and "ha". A refused entry is reported once, with its host name, and nothing of it is
// returned.
std::optional<HostEntry> parseEntry(std::string_view text, const BootTable& table, ServerLog& log) {
    const auto fields = splitFields(text);
    HostEntry entry{unquote(fields.front())};
    if (!isHostName(entry.name)) {
        log.breport(fmt::format("bad hostname: \"{}\"", entry.name));
        return std::nullopt;
    }
    ByteWriter ownOptions;
    Outcome outcome = Taken;
    // Empty fields, as between two separators in a row, are passed over. After a failure the
    // remaining fields are not applied, which keeps the first outcome.
    for (const std::string_view field : std::span(fields).subspan(1))
        if (outcome == Taken && !field.empty())
            outcome =
                field[0] == 'T' ? addOption(entry, ownOptions, field) : applyTag(entry, field, table, log);
    // The comparison depends on the order of Outcome: Taken and EndEntry both keep the entry.
    if (outcome > EndEntry) {
        log.breport(fmt::format("{} for host \"{}\"", complaints[outcome], entry.name));
        return std::nullopt;
    }
    log.trace(tracePackets, "{}\n===================", fmt::join(fields, "\n"));
    return entry;
}

}
