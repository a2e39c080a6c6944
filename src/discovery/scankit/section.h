// One section of a discovery INI file, with keys named by string id, and its numbered lists.
#pragma once

#include "discovery/scankit/blocks.h"
#include "discovery/scankit/scankit.h"
#include "discovery/scankit/string_table.h"
#include "platform/ini.h"

namespace norvessa::scankit {

/// How much of a value is looked at.
constexpr size_t shortValue = 78;
constexpr size_t longValue = 253;

/// A count key, and the pattern of the keys that are numbered from 1.
struct NumberedList {
    StringId count;
    StringId pattern;
};

class Section {
public:
    Section(std::string_view file, std::string_view name) : ini_(file), name_(name) {}
    Section(std::string_view file, uint16_t id) : Section(file, loadString(id)) {}

    std::string text(uint16_t key, size_t longest = shortValue) const;
    /// Nothing for a key that is absent or empty.
    std::optional<int> number(uint16_t key) const;
    /// The entries that are not empty.
    Texts entries(NumberedList list) const;

    void set(uint16_t key, std::string_view value) { ini_.set(name_, loadString(key), value); }
    void set(uint16_t key, int value) { set(key, std::to_string(value)); }
    void remove(uint16_t key) { ini_.removeKey(name_, loadString(key)); }
    void setEntries(NumberedList list, const Texts& entries);
    /// Removes the pattern's keys, but for those numbered 1 to `kept`.
    void removeEntries(std::string_view pattern, size_t kept = 0);
    [[nodiscard]] bool save() const { return ini_.save(); }

private:
    IniFile ini_;
    std::string name_;
};

/// The suite directory and the name; empty when that is too long.
std::string suiteFile(std::string_view name);

}
