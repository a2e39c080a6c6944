// Values to and from text.
#include "platform/text.h"
#include "services/mib/mib.h"
#include "shared/net_address.h"

#include <fmt/format.h>

namespace norvessa::inline services {
namespace {

std::optional<SnmpValue> parseInteger(const MibObject& object, std::string_view text) {
    for (const auto& [number, name] : object.enumeration)
        if (name == text)
            return SnmpValue::integer(number);
    const auto number = parseNumber<int32_t>(text);
    return number ? std::optional(SnmpValue::integer(*number)) : std::nullopt;
}

std::optional<SnmpValue> parseUnsigned(SnmpTag tag, std::string_view text) {
    const auto number = parseNumber<uint32_t>(text);
    return number ? std::optional(SnmpValue{tag, *number}) : std::nullopt;
}

std::string durationText(int64_t hundredths) {
    const int64_t seconds = hundredths / 100;
    return fmt::format("{} days, {:02}:{:02}:{:02}", seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
                       seconds % 60);
}

}

std::optional<SnmpValue> parseValue(const MibObject& object, std::string_view text) {
    switch (object.syntax) {
    case Syntax::Integer: return parseInteger(object, text);
    case Syntax::Counter: return parseUnsigned(SnmpTag::Counter, text);
    case Syntax::Gauge: return parseUnsigned(SnmpTag::Gauge, text);
    case Syntax::TimeTicks: return parseUnsigned(SnmpTag::TimeTicks, text);
    case Syntax::Text: return SnmpValue::text(text);
    case Syntax::Octets:
    case Syntax::Mac:
        if (const auto bytes = parseHex(text))
            return SnmpValue::octets(*bytes);
        break;
    case Syntax::Address:
        if (const auto address = tagNETADDR::parse(text))
            return SnmpValue::octets(address->bytes(),
                                     address->family == FamilyIp ? SnmpTag::IpAddress : SnmpTag::OctetString);
        break;
    case Syntax::ObjectId:
        if (const auto oid = parseOid(text))
            return SnmpValue::objectId(*oid);
        break;
    }
    return std::nullopt;
}

std::string vFormatValueText(const MibObject& object, const SnmpValue& value) {
    switch (object.syntax) {
    case Syntax::TimeTicks: return durationText(value.number);
    case Syntax::Text: return escapeForLog(untilNul(asText(value.bytes)));
    case Syntax::Octets:
    case Syntax::Mac: return toHex(value.bytes);
    case Syntax::Address: return tagNETADDR::fromBytes(value.bytes).text();
    case Syntax::ObjectId: return oidText(value.oid);
    default: break;
    }
    const auto name = object.enumeration.find(static_cast<int32_t>(value.number));
    return name != object.enumeration.end() ? name->second : std::to_string(value.number);
}

}
