// Reading and writing a section's values and numbered lists.
#include "discovery/scankit/section.h"

#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/launch/command_template.h"

namespace norvessa::scankit {
namespace {

std::string entryKey(NumberedList list, size_t number) {
    return formatTemplateItem(loadString(list.pattern), static_cast<uint32_t>(number));
}

bool isNumberUpTo(std::string_view digits, size_t last) {
    return !digits.starts_with('0') && parseNumber<size_t>(digits).value_or(SIZE_MAX) <= last;
}

}

std::string Section::text(uint16_t key, size_t longest) const {
    return ini_.text(name_, loadString(key)).substr(0, longest);
}

std::optional<int> Section::number(uint16_t key) const {
    const std::string value = text(key);
    return trim(value).empty() ? std::nullopt : std::optional(leadingNumber(value));
}

Texts Section::entries(NumberedList list) const {
    const int count = std::min<int>(number(list.count).value_or(0), UINT16_MAX);
    Texts found;
    for (int number = 1; number <= count; ++number)
        if (const std::string entry = ini_.text(name_, entryKey(list, number)); !trim(entry).empty())
            found.emplace_back(trim(entry).substr(0, shortValue));
    return found;
}

void Section::setEntries(NumberedList list, const Texts& entries) {
    set(list.count, std::to_string(entries.size()));
    for (size_t index = 0; index < entries.size(); ++index)
        ini_.set(name_, entryKey(list, index + 1), entries[index]);
}

void Section::removeEntries(std::string_view pattern, size_t kept) {
    const size_t prefix = pattern.rfind('%');
    if (prefix == pattern.npos || prefix == 0)
        return;
    for (const std::string& key : ini_.keys(name_))
        if (key.starts_with(pattern.substr(0, prefix)) &&
            key.find_first_not_of("0123456789", prefix) == key.npos &&
            !isNumberUpTo(key.substr(prefix), kept))
            ini_.removeKey(name_, key);
}

std::string suiteFile(std::string_view name) {
    std::string path;
    return bNmGetSuiteDir(path) && path.append(name).size() <= longestPath ? path : "";
}

}
