// Reading the description of a flat network.
#include "simnet/flat_network.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::simnet {
namespace {

// Turns lines of text into segments, bridges and switches, and lists the resulting nodes as CSV.
// add passes each line to addLine, where Line splits it into keyword, addresses and options before
// the keyword decides what is built. The order of lines matters: a hub joins the last segment, a
// station the last hub of that segment, and a bridge can name only segments that are already
// there. Stations and bridges draw their outlets from one counter per hub.
constexpr int portsPerSlot = 12;
constexpr int firstHostSlot = 2; ///< The NMM sits in slot 1.

/// A keyword, addresses, and options of the form key=value.
struct Line {
    explicit Line(const std::string& line) : text(line) {
        for (const std::string& word : splitCommandLine(line)) {
            // The first word is the keyword whatever it contains. If an option is repeated, the
            // last one wins.
            if (const size_t equals = word.find('='); keyword.empty())
                keyword = word;
            else if (equals != word.npos)
                options[word.substr(0, equals)] = word.substr(equals + 1);
            else if (const auto address = tagNETADDR::parse(word == "-" ? "0.0.0.0" : word))
                addresses.push_back(*address);
            else
                refuse();
        }
        // Keeps front() valid in node and addLine, which take the first address unasked.
        if (addresses.empty())
            refuse();
    }

    [[noreturn]] void refuse() const {
        throw std::invalid_argument("flat network: cannot understand " + text);
    }
    std::string option(const std::string& key, const std::string& fallback = "") const {
        return options.contains(key) ? options.at(key) : fallback;
    }
    FlatNetwork::Node node(const std::string& usualModel) const {
        return {addresses.front(), option("model", usualModel), option("name")};
    }

    std::string text;
    std::string keyword;
    std::vector<tagNETADDR> addresses;
    std::map<std::string, std::string> options;
};

}

MacAddress FlatNetwork::Node::mac() const {
    // The 0x02 marks the address as locally administered. Network bytes 10, 0, 1, 101 give
    // 02:00:0A:00:01:65.
    return {0x02, 0x00, address.network[0], address.network[1], address.network[2], address.network[3]};
}

FlatNetwork::Outlet FlatNetwork::nextOutlet(const tagNETADDR& hub) {
    // A new hub starts at 0, which is slot 2, port 1. Count 11 gives slot 2, port 12, and count 12
    // gives slot 3, port 1.
    const int taken = outletsTaken_[hub]++;
    return {hub, uint8_t(firstHostSlot + taken / portsPerSlot), uint8_t(1 + taken % portsPerSlot)};
}

void FlatNetwork::addLine(const std::string& text) {
    const Line line(text);
    // Taken anew for each line, as adding a segment may move the others. A hub or station line
    // that comes too early matches no branch and is refused at the end.
    Segment* const last = segments.empty() ? nullptr : &segments.back();
    if (line.keyword == "segment") {
        segments.push_back(
            {line.addresses.front(), line.option("type", "ethernet"), leadingNumber(line.option("ring"))});
    } else if (line.keyword == "hub" && last) {
        last->hubs.push_back(line.node(last->type.starts_with("ring") ? "M3R" : "M3E"));
    } else if (line.keyword == "station" && last && !last->hubs.empty()) {
        last->stations.push_back({line.node(""), nextOutlet(last->hubs.back().address)});
    } else if (line.keyword == "switch") {
        switches.push_back(line.node("S7E"));
    } else if (line.keyword == "bridge") {
        Bridge bridge{line.node("B4E"), line.option("type", "local"), line.option("status", "active")};
        // The first address is the bridge's own; the rest are its segments, in port order.
        for (const tagNETADDR& address : std::span(line.addresses).subspan(1)) {
            const auto segment = std::ranges::find(segments, address, &Segment::address);
            if (segment == segments.end())
                line.refuse();
            // A bridge plugs into the first hub of a segment. A segment without hubs, such as a
            // remote link, gets an empty outlet.
            bridge.ports.push_back(
                {address, segment->hubs.empty() ? Outlet{} : nextOutlet(segment->hubs[0].address)});
        }
        bridges.push_back(std::move(bridge));
    } else {
        line.refuse();
    }
}

void FlatNetwork::add(std::string_view text) {
    for (const std::string& line : dataLines(text))
        addLine(line);
}

void FlatNetwork::removeBridge(const tagNETADDR& address) {
    // The outlets that the bridge took stay counted, so they are not given out again.
    std::erase_if(bridges, [&](const Bridge& bridge) { return bridge.address == address; });
}

std::string FlatNetwork::deviceList() const {
    std::string list = "address,class,name,read_community,write_community,timeout,poll_interval,poll_method,"
                       "representative\n";
    bool first = true;
    // Quotes in a name are doubled, so a"b becomes "a""b". The six commas after the name leave
    // five columns empty before the last one. Only the first row written says yes, because the
    // exchange runs only when a row is written.
    const auto addRow = [&](const Node& node, std::string_view deviceClass) {
        if (!node.address.empty())
            list += fmt::format("{},{},\"{}\",,,,,,{}\n", node.address.text(), deviceClass,
                                fmt::join(split(node.name, '"'), "\"\""),
                                std::exchange(first, false) ? "yes" : "");
    };
    // Hubs come first, so that the row marked as representative is a hub if there is one.
    for (const Segment& segment : segments)
        for (const Node& hub : segment.hubs)
            addRow(hub, "BOX");
    for (const Bridge& bridge : bridges)
        addRow(bridge, "BRIDGE");
    for (const Node& node : switches)
        addRow(node, "SWITCH");
    return list;
}

}
