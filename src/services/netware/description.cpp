// Reading netware.txt.
#include "services/netware/description.h"

#include "platform/files.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::netware {
namespace {

using Words = std::span<const std::string>;

std::optional<tagNETADDR> ipxAddress(std::string_view text) {
    const auto address = tagNETADDR::parse(text);
    return address && address->family == FamilyIpx ? address : std::nullopt;
}

bool addServer(Description& description, Words words) {
    const auto address = words.size() >= 2 ? ipxAddress(words[1]) : std::nullopt;
    if (!address)
        return false;
    FileServer server{words[0], *address};
    for (const std::string& option : words.subspan(2)) {
        if (option == "default")
            server.isDefault = true;
        else if (option == "down")
            server.down = true;
        else if (option == "nodiagnostics")
            server.diagnostics = false;
        else
            return false;
    }
    description.servers.push_back(std::move(server));
    return true;
}

bool addNetworks(Description& description, Words words) {
    for (const std::string& word : words) {
        const auto address = ipxAddress(word + ":0");
        if (!address || description.servers.empty())
            return false;
        description.servers.back().networks.push_back(address->network);
    }
    return true;
}

bool addObject(Description& description, Words words) {
    const auto type = parseNumber<uint16_t>(words[0], 16);
    const auto address = words.size() == 3 ? ipxAddress(words[2]) : std::nullopt;
    if (!type || description.servers.empty() || (words.size() != 2 && !address))
        return false;
    FileServer& server = description.servers.back();
    if (!server.idByTypeAndName.try_emplace({*type, toUpper(words[1])}, server.objects.size()).second)
        return false;
    BinderyObject& object = server.objects.emplace_back(BinderyObject{*type, words[1]});
    if (address)
        object.properties.push_back({std::string(addressProperty), toBytes(address->bytes())});
    return true;
}

bool addProperty(Description& description, Words words) {
    const auto value = parseHex(fmt::format("{}", fmt::join(words.subspan(1), "")));
    if (!value || description.servers.empty() || description.servers.back().objects.empty())
        return false;
    description.servers.back().objects.back().properties.push_back({words[0], *value});
    return true;
}

bool addNodes(Description& description, Words words) {
    for (const std::string& word : words) {
        const auto address = ipxAddress(word);
        if (!address)
            return false;
        description.nodes.push_back(*address);
    }
    return true;
}

struct Statement {
    std::string_view keyword;
    bool (*add)(Description&, Words); ///< Gets at least one word.
};
constexpr Statement statements[] = {{"server", addServer},
                                    {"network", addNetworks},
                                    {"object", addObject},
                                    {"property", addProperty},
                                    {"node", addNodes}};

bool addLine(Description& description, Words words) {
    if (words.empty() || words[0].starts_with('#'))
        return true;
    const Statement* const statement = std::ranges::find(statements, words[0], &Statement::keyword);
    return statement != std::end(statements) && words.size() > 1 &&
           statement->add(description, words.subspan(1));
}

}

Description Description::parse(std::string_view text) {
    Description description;
    size_t number = 0;
    for (const std::string& line : split(text, '\n'))
        if (++number; !addLine(description, splitWords(line)) && description.complaint.empty())
            description.complaint = fmt::format("Line {} of {} is not understood.", number, descriptionFile);
    return description;
}

Description Description::load() {
    return parse(readTextFile(inHome(descriptionFile)).value_or(""));
}

}
