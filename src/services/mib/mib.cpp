// Reads the MIB data.
#include "services/mib/mib.h"

#include "platform/shipped.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::inline services {
namespace {

using Words = std::vector<std::string>;

constexpr std::string_view syntaxNames[] = {"integer", "counter", "gauge",   "ticks", "text",
                                            "octets",  "mac",     "address", "oid"};
constexpr std::string_view indexNames[] = {"number", "index",  "slot", "port",
                                           "byte",   "source", "mac",  "address"};
constexpr uint16_t longestText = 255;
constexpr uint16_t longestOctets = 64;

template <class Enum, size_t count>
std::optional<Enum> enumByName(const std::string_view (&names)[count], std::string_view word) {
    const auto found = std::ranges::find(names, word);
    return found == std::end(names) ? std::nullopt : std::optional(static_cast<Enum>(found - names));
}

class Mib {
public:
    Mib() {
        for (const ShippedFile& file : shippedFilesIn("mib/"))
            if (file.name.ends_with(".mib"))
                for (const std::string& line : dataLines(file.content))
                    readLine(file.name, line);
    }

    std::vector<MibObject> objects;
    std::map<std::string, uint16_t, std::less<>> byName;
    std::map<std::string, Words, std::less<>> groups;

private:
    void readLine(std::string_view file, const std::string& line) {
        const Words words = splitCommandLine(line);
        try {
            if (words[0] == "group")
                groups[words.at(1)].insert(groups[words[1]].end(), words.begin() + 2, words.end());
            else if (words[0] == "scalars" || words[0] == "table")
                beginBranch(words);
            else
                addObject(words);
        } catch (const std::exception&) {
            throw std::logic_error(fmt::format("data/{}: bad line: {}", file, line));
        }
    }

    void beginBranch(const Words& words) {
        branchName_ = words.at(1);
        branch_ = parseOid(words.at(2)).value();
        index_.clear();
        for (size_t i = 3; i < words.size(); ++i)
            index_.push_back(enumByName<IndexPart>(indexNames, words[i]).value());
    }

    void addObject(const Words& words) {
        const Words syntax = split(words.at(2), ':');
        MibObject object{static_cast<uint16_t>(objects.size()),
                         words[1],
                         joinOid(branch_, parseOid(words[0]).value()),
                         parseSyntax(syntax[0]).value(),
                         0,
                         words.at(3),
                         {},
                         index_};
        object.longest = syntax.size() > 1               ? parseNumber<uint16_t>(syntax[1]).value()
                         : object.syntax == Syntax::Text ? longestText
                                                         : longestOctets;
        for (size_t i = 4; i < words.size(); ++i) {
            const Words pair = split(words[i], '=');
            object.enumeration[parseNumber<int32_t>(pair[0]).value()] = pair.at(1);
        }
        if (!byName.emplace(object.name, object.id).second)
            throw std::invalid_argument("defined twice");
        groups[branchName_].push_back(object.name);
        objects.push_back(std::move(object));
    }

    std::string branchName_;
    Oid branch_;
    std::vector<IndexPart> index_;
};

const Mib& mib() {
    static const Mib instance;
    return instance;
}

}

std::optional<Syntax> parseSyntax(std::string_view word) {
    return enumByName<Syntax>(syntaxNames, word);
}

const std::vector<MibObject>& mibObjects() {
    return mib().objects;
}

const MibObject* findMibObject(std::string_view name) {
    const auto found = mib().byName.find(name);
    return found == mib().byName.end() ? nullptr : &mib().objects[found->second];
}

MibObjects findMibObjects(const Words& names) {
    MibObjects objects;
    for (const std::string& name : names) {
        const auto group = mib().groups.find(name);
        for (const std::string& member : group == mib().groups.end() ? Words{name} : group->second)
            objects.push_back(findMibObject(member));
    }
    return std::ranges::count(objects, nullptr) > 0 ? MibObjects() : objects;
}

}
