// The node table: the stations that a hub has seen, with their addresses and ports on Ethernet.
#include "platform/text.h"
#include "popups/nodediag/report.h"
#include "services/core/nmcore.h"

#include <fmt/format.h>

namespace norvessa::nodediag {
namespace {

// Builds a hub's station table from a fixed sequence of questions: the kind of hub, its stations,
// and for Ethernet also the host addresses and the port states. question() and take() share step_,
// which moves on with each reply that has no error status. The stations' reply creates the lines;
// the two later ones only fill in fields and remarks. nodes_ and listing.lines grow together, so
// one index serves both until the listing is sorted.
constexpr Column columns[] = {macColumn,         {"Slot", 3},   {"Port", 3},
                              {"Net Addr.", 20}, {"Status", 8}, {"Auth. Status", 10}};
constexpr size_t addressColumn = 3; ///< The first that a ring lacks.
constexpr int columnGap = 6;
constexpr size_t longestStatus = 9;
constexpr size_t longestAuthorisation = 11;

Field addressField(const tagNETADDR& address) {
    return {bNmIsAddrValid(address) ? address.text() : notAvailable, std::string(asText(bytesOf(address)))};
}

class NodeReport final : public Report {
public:
    using Report::Report;

    Question question() const override {
        switch (step_) {
        case Identity: return {{"sysObjectID"}, RequestGet};
        case Hosts: return {{"EnetHostTable"}};
        case Ports: return {{"kxEnetPortBoardIndex", "kxEnetPortIndex", "kxEnetPortInterconStatus"}};
        default:
            return hub_ == MediaNone ? Question{}
                                     : Question{{hub_ == MediaEthernet ? "EnetShowNode" : "TrShowNode"}};
        }
    }

    Message take(const Reply& reply) override {
        if (reply.status != Message::None)
            return step_ == Hosts ? Message::None : reply.status; // The host table is asked for again.
        // The step moves on before the rows are looked at, so a host table that cannot be decoded
        // is passed over and the ports come next. A failed status returns earlier and leaves step_
        // as it was, which is what makes the repeat ask the same question.
        const Step step = std::exchange(step_, Step(step_ + 1));
        complete_ = step == Ports;
        if (!reply.rows)
            return step == Hosts ? Message::None : Message::NotDecoded;
        if (step == Nodes)
            return takeNodes(*reply.rows);
        for (const Row& row : *reply.rows)
            if (step == Identity)
                hub_ = hubKindOf(row.front());
            else
                step == Hosts ? takeHost(row) : takePort(row);
        return Message::None;
    }

private:
    enum Step { Identity, Nodes, Hosts, Ports, Finished };

    /// Belongs to the line at the same place; they are sorted only after the last reply.
    struct Node {
        int64_t slot;
        int64_t port;
        MacAddress mac;
    };

    Message takeNodes(const std::vector<Row>& rows) {
        const DevDb db(DevDb::Read);
        if (!db.ok())
            return Message::NotDecoded;
        for (const Row& row : rows)
            addNode(db, row);
        // A hub that is not Ethernet is complete after this second reply and keeps only the first
        // three columns. This must agree with addNode(), which gives its lines three fields
        // instead of six.
        complete_ = hub_ != MediaEthernet;
        listing.header = Listing::ColumnTitles;
        listing.columns.assign(columns, complete_ ? columns + addressColumn : std::end(columns));
        listing.columnGap = columnGap;
        listing.stamp("Nodes");
        listing.statusFields.push_back(scope());
        return nodes_.empty() ? Message::NoNodes : Message::None;
    }

    std::string scope() const {
        const tagCOMPLOCATOR& part = options_.locator;
        // A port without a slot does not get this far: parseCommandLine() refuses it.
        if (part.bPort != 0)
            return fmt::format("Slot {} Port {}", part.bSlot, part.bPort);
        return part.bSlot != 0 ? fmt::format("Slot {}", part.bSlot) : "Concentrator";
    }

    void addNode(HDEVDB db, const Row& row) {
        const Cell& mac = cellNamed(row, "MacAddr");
        const Node node{cellNamed(row, "SlotIndex").value.number, cellNamed(row, "PortIndex").value.number,
                        mac.mac()};
        const tagCOMPLOCATOR& part = options_.locator;
        // Zero in the locator means no restriction: with -s3 alone, the stations on every port of
        // slot 3 are kept.
        if ((part.bSlot != 0 && part.bSlot != node.slot) || (part.bPort != 0 && part.bPort != node.port))
            return;
        Field status = textField(notAvailable), authorisation = status;
        // "Auth" is tested first, because a cell whose name holds both "Auth" and "Status" would
        // otherwise replace the station's status.
        for (const Cell& cell : row)
            if (isNamed(cell, "Auth"))
                authorisation = textField(cutText(cell.text(), longestAuthorisation));
            else if (isNamed(cell, "Status"))
                status = textField(cutText(cell.text(), longestStatus));
        Line line{{macNameField(db, mac), numberField(node.slot), numberField(node.port)}};
        // These follow the order of the last three columns. The address is a placeholder until
        // takeHost() replaces it, and stays when no host row matches.
        if (hub_ == MediaEthernet)
            line.fields.insert(line.fields.end(), {addressField({}), status, authorisation});
        nodes_.push_back(node);
        listing.lines.push_back(std::move(line));
    }

    void takeHost(const Row& row) {
        const std::string type = toUpper(cellNamed(row, "AddrType").text());
        const auto node = std::ranges::find(nodes_, cellNamed(row, "MacAddr").mac(), &Node::mac);
        if (node == nodes_.end() || (type != "IP" && type != "IPX"))
            return;
        // The zeros pad a short address, so that a whole tagNETADDR can be read back whatever the
        // length of the value: an IP address gives the family byte, its 4 bytes and then zeros.
        ByteWriter address;
        address.u8(type == "IP" ? FamilyIp : FamilyIpx)
            .bytes(cellNamed(row, "NetAddr").value.bytes)
            .zeros(sizeof(tagNETADDR));
        listing.lines[node - nodes_.begin()].fields[addressColumn] =
            addressField(ByteReader(address.data()).record<tagNETADDR>());
    }

    void takePort(const Row& row) {
        if (!contains(cellNamed(row, "Intercon").text(), "intercon"))
            return;
        // Goes through all stations without stopping at a match, since several can sit behind one
        // port.
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].slot == cellNamed(row, "BoardIndex").value.number &&
                nodes_[i].port == cellNamed(row, "PortIndex").value.number)
                listing.lines[i].remark = "Interconnect Port";
    }

    Step step_ = Identity;
    uint16_t hub_ = MediaNone;
    std::vector<Node> nodes_;
};

}

std::unique_ptr<Report> makeNodeReport(const Options& options) {
    return std::make_unique<NodeReport>(options);
}

}
