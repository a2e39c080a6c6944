// The boot table's text: entries, fields and the forms of values.
#pragma once

#include "bootcfg/server/host_entry.h"

namespace norvessa::bootcfg {

/// The entries of a table, without comments and with continuation lines joined.
std::vector<std::string> splitEntries(std::string_view text);
/// The host name and the fields of an entry, each with its quotes and escapes.
std::vector<std::string_view> splitFields(std::string_view entry);

bool isHostName(std::string_view name);
/// The text without quotes, escapes and trailing blanks.
std::string unquote(std::string_view value);

// Each of these gives nothing for a value that is not of its form.
OptionalText parseString(std::string_view value);
std::optional<uint32_t> parseTableNumber(std::string_view value);
std::optional<Ipv4> parseTableAddress(std::string_view value);
AddressList parseAddressList(std::string_view value);
std::optional<uint8_t> parseHardwareType(std::string_view value);
std::optional<MacAddress> parseHardwareAddress(std::string_view value, size_t length);
std::optional<int32_t> parseTimeOffset(std::string_view value);
std::optional<NumberOrAuto> parseBootSize(std::string_view value);
std::optional<NumberOrAuto> parseVendorMagic(std::string_view value);
/// "T<tag>=<value>" as tag, length and bytes.
std::optional<Bytes> parseGenericOption(std::string_view field);

}
