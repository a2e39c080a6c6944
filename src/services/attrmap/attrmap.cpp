// The attribute table, read from the shipped list at first use.
#include "services/attrmap/attrmap.h"

#include "platform/shipped.h"
#include "platform/text.h"

#include <map>

namespace norvessa::inline services {
namespace {

/// In the order of the FDT_ type codes.
constexpr std::string_view typeNames[] = {"", "integer", "text", "enum", "oid", "counter", "ticks", "octets"};

// Loads the attribute list into three maps, by number, by name and by object identifier, and
// answers the _FDT_ functions from them. The first map owns the attributes, the second yields
// numbers for it and the third points into it. Unknown or null input gives 0, a null pointer or
// FDT_UNKNOWN. The text pointers for tables and identifiers belong to the map, which lives as long
// as the process, so callers may keep them but must not free them.
struct Attribute {
    uint16_t id;
    std::string table;
    std::string oid;
    int type;
};

class AttributeMap {
public:
    AttributeMap() {
        std::vector<std::string> heading;
        for (const std::string& line : dataLines(shippedFile("attributes.txt"))) {
            const auto words = splitWords(line);
            // A line whose first word is a number describes an attribute; any other line is a
            // heading that applies to the attributes after it. The list must therefore begin with
            // a heading.
            if (const auto id = parseNumber<uint16_t>(words.at(0)))
                add(*id, words, heading);
            else
                heading = words;
        }
    }

    const Attribute* withId(uint16_t id) const {
        const auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : &found->second;
    }
    uint16_t idOf(std::string_view name) const {
        const auto found = byName_.find(name);
        return found == byName_.end() ? 0 : found->second;
    }
    /// No identifier starts another, and a dot sorts before every digit: only the predecessor can fit.
    const Attribute* owning(std::string_view oid) const {
        // Finds the first key greater than oid, so the one before it is the largest that is not
        // greater. With keys ending in .1.2 and .1.10, a question for .1.10.3 arrives at .1.10.
        const auto next = byOid_.upper_bound(oid);
        if (next == byOid_.begin())
            return nullptr;
        const auto& [own, attribute] = *std::prev(next);
        // The character after the match must be a dot. Otherwise .1.20.1 would be taken for an
        // instance of .1.2, whose text it starts with.
        return oid.starts_with(own) && (oid.size() == own.size() || oid[own.size()] == '.') ? attribute
                                                                                            : nullptr;
    }

private:
    void add(uint16_t id, const std::vector<std::string>& words, const std::vector<std::string>& heading) {
        // Joins the heading's identifier and the attribute's own part. Under a "scalars" heading
        // with 1.3.6.1.2.1.1, part 3 gives 1.3.6.1.2.1.1.3.0; under other headings the .0 is left
        // out, and the instance comes from the caller's identifier.
        const std::string oid = heading.at(2) + '.' + words.at(1) + (heading[0] == "scalars" ? ".0" : "");
        // The position in typeNames is the type code: "integer" gives 1 and "octets" gives 7.
        const auto type = std::ranges::find(typeNames, words.at(3)) - std::begin(typeNames);
        // Pointers into a std::map stay valid while other entries are added, which a vector would
        // not promise.
        byOid_[oid] = &(byId_[id] = {id, heading[1], oid, static_cast<int>(type)});
        byName_[words[2]] = id;
    }

    std::map<uint16_t, Attribute> byId_;
    std::map<std::string, uint16_t, std::less<>> byName_;
    std::map<std::string, const Attribute*, std::less<>> byOid_;
};

const AttributeMap& attributes() {
    static const auto* const map = new AttributeMap; // Never destroyed: exit handlers may still ask.
    return *map;
}

}
}

using norvessa::attributes;

uint16_t _FDT_NAME_TO_ID(const char* name) {
    return name ? attributes().idOf(name) : 0;
}

const char* _FDT_ID_TO_TABLE_NAME(uint16_t id) {
    const auto* const attribute = attributes().withId(id);
    return attribute ? attribute->table.c_str() : nullptr;
}

const char* _FDT_ID_TO_OID(uint16_t id) {
    const auto* const attribute = attributes().withId(id);
    return attribute ? attribute->oid.c_str() : nullptr;
}

int _FDT_ID_TO_TYPE(uint16_t id) {
    const auto* const attribute = attributes().withId(id);
    return attribute ? attribute->type : FDT_UNKNOWN;
}

// Accepts the attribute's identifier with or without an instance behind it.
uint16_t _FDT_OID_TO_ID(const char* oid) {
    const auto* const attribute = oid ? attributes().owning(oid) : nullptr;
    return attribute ? attribute->id : 0;
}

// Points into the caller's own string, so the result lives no longer than that string. The
// instance keeps its leading dot: for an attribute ending in .2.2.1.2, the text .2.2.1.2.7 gives
// ".7". An exact match gives an empty string, not null.
const char* _FDT_OID_TO_OIDINST(const char* oid) {
    const auto* const attribute = oid ? attributes().owning(oid) : nullptr;
    return attribute ? oid + attribute->oid.size() : nullptr;
}
