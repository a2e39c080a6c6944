// The profile of a hub, its NMM, a host module or a node: labels and values under the model's name.
#include "platform/text.h"
#include "popups/nodediag/report.h"
#include "services/core/device_kinds.h"

#include <fmt/format.h>

namespace norvessa::nodediag {
namespace {

// Shows a profile as lines of label and value. The first reply identifies the chassis and gives
// the title and the kind of hub; the second brings the values, and the NMM of a Token Ring hub
// needs a third for its extra values. Each cell becomes text through a table of formatters chosen
// by its name, and version numbers are joined from two cells. The column widths grow with the
// lines, so they are final only when the report is complete.
constexpr size_t longestLabel = 39;
constexpr size_t longestValue = 127;
constexpr int any = -1;

struct Model {
    int chassis;
    int backplane;
    int channel;
    std::string_view name;
};

/// The first that fits is taken.
constexpr Model models[] = {
    {2, 2, 2, "M300-E"},   {2, 2, any, "M300-ES"},   {2, 3, 2, "M300-R"},    {2, 3, any, "M300-RS"},
    {2, 5, 2, "M300-F"},   {2, 5, any, "M300-FS"},   {2, 6, 2, "M300-ER"},   {2, 6, any, "M300-ERS"},
    {2, 7, 2, "M300-ERF"}, {2, 7, any, "M300-ERFS"}, {2, any, any, "M300"},  {3, 2, any, "M900-E"},
    {3, 3, any, "M900-R"}, {3, any, any, "M900"},    {4, any, any, "MST-8"}, {5, any, any, "MST-16"},
    {8, any, any, "W210"}, {9, any, any, "W220"},    {10, any, any, "W250"},
};

// Chassis 2 with backplane 5 and channel 2 is "M300-F"; with channel 3 the row before fails and
// the wildcard gives "M300-FS"; backplane 4 falls through to plain "M300". Rows with wildcards
// must therefore stay behind the more specific ones.
std::string_view modelOf(const Row& chassis) {
    const auto fits = [&](int wanted, std::string_view fragment) {
        return wanted == any || wanted == cellNamed(chassis, fragment).value.number;
    };
    for (const Model& model : models)
        if (fits(model.chassis, "ChassisType") && fits(model.backplane, "BkplType") &&
            fits(model.channel, "ChannelAType"))
            return model.name;
    return "??????";
}

// 0 becomes "A" and 25 "Z"; a number outside that range keeps the cell's ordinary text.
std::string letterText(const Cell& cell) {
    const int64_t number = cell.value.number;
    return number >= 0 && number <= 'Z' - 'A' ? std::string(1, static_cast<char>('A' + number)) : cell.text();
}

std::string functionsText(const Cell& cell) {
    std::string text;
    for (const RingFunction& function : ringFunctions)
        if (function.isIn(cell))
            text.append(function.abbreviation).append(", ");
    return text.empty() ? "None" : text;
}

std::string hexText(const Cell& cell) {
    return toHex(cell.value.bytes);
}

std::string dottedText(const Cell& cell) {
    return toHex(cell.value.bytes, ".");
}

// A single byte below the space character turns the whole value into dotted hexadecimal. An empty
// value counts as printable and gives an empty text.
std::string productText(const Cell& cell) {
    const bool printable = std::ranges::all_of(cell.value.bytes, [](uint8_t byte) { return byte >= ' '; });
    return printable ? std::string(asText(cell.value.bytes)) : dottedText(cell);
}

constexpr std::pair<std::string_view, std::string (*)(const Cell&)> formats[] = {
    {"BkplRev", letterText},    {"HwVer", letterText},   {"FwVer", letterText},  {"FuncAddr", functionsText},
    {"GrpAddr", hexText},       {"PhysDrop", hexText},   {"FuncClass", hexText}, {"AccPrior", hexText},
    {"ProductId", productText}, {"NodeVer", dottedText},
};

std::string valueText(const Cell& cell) {
    // The first fragment that fits the cell's name decides, so the table's order matters when a
    // name fits two.
    for (const auto& [fragment, format] : formats)
        if (isNamed(cell, fragment))
            return format(cell);
    return cell.text();
}

class ProfileReport final : public Report {
public:
    explicit ProfileReport(const Options& options) : Report(options) {
        listing.header = Listing::CentredTitle;
        // addLine() writes to listing.columns by index, so both columns must exist before the
        // first line.
        listing.columns.resize(2);
    }

    Question question() const override {
        if (step_ == Chassis)
            return {{"sysObjectID", "kxChassisType", "kxChassisBkplType", "kxChassisEnetChannelAType",
                     "kxAgentType"},
                    RequestGet};
        if (step_ == RingExtras)
            return {{"TrNMMProfile+"}, RequestGet};
        // Indexed by ProfileKind, so the order must follow that enumeration. Only the NMM has a
        // group of its own for IPX addresses.
        const char* const groups[] = {"ConcProfile",
                                      options_.address.family == FamilyIpx ? "NMMProfileIPX" : "NMMProfile",
                                      "HostProfile", "NodeProfile"};
        return {{groups[static_cast<int>(options_.profile)]},
                RequestGet,
                options_.profile != ProfileKind::Concentrator};
    }

    Message take(const Reply& reply) override {
        if (reply.status != Message::None)
            return reply.status;
        const Step step = std::exchange(step_, Step(step_ + 1));
        complete_ = step == RingExtras;
        // Rows that decoded but are empty fail as well, since front() needs at least one.
        if (!reply.rows || reply.rows->empty())
            return Message::NotDecoded;
        const Row& row = reply.rows->front();
        if (step == Chassis) {
            // Relies on sysObjectID being the first name in the chassis question.
            hub_ = hubKindOf(row.front());
            listing.title = fmt::format("{} {}", modelOf(row), partName());
            return Message::None;
        }
        addLines(row);
        listing.stamp();
        // After the values, only an NMM in a Token Ring hub goes on to RingExtras. When that reply
        // arrives, complete_ is already true and stays so.
        complete_ = complete_ || options_.profile != ProfileKind::Nmm || hub_ != MediaTokenRing;
        return Message::None;
    }

private:
    enum Step { Chassis, Values, RingExtras, Finished };

    std::string partName() const {
        switch (options_.profile) {
        case ProfileKind::Nmm: return "NMM";
        case ProfileKind::Host: return fmt::format("Slot {}", options_.locator.bSlot);
        case ProfileKind::Node: return "Node " + toHex(options_.locator.abMac);
        default: return "Concentrator";
        }
    }

    void addLines(const Row& row) {
        for (const Cell& cell : row) {
            const std::string& label = cell.object->label;
            const size_t minor = label.find("Minor");
            // A major version makes no line of its own but waits for the minor one: 3 and then 12
            // under the label "Boot Minor Ver" give "Boot Version" with "3.12". The major cell has
            // to come first in the row, or an earlier number is used.
            if (isNamed(cell, "MajorVer"))
                majorVersion_ = cell.value.number;
            else if (isNamed(cell, "MinorVer"))
                addLine(minor == label.npos ? label : label.substr(0, minor) + "Version",
                        fmt::format("{}.{}", majorVersion_, cell.value.number));
            else
                addLine(label, valueText(cell));
        }
    }

    void addLine(std::string_view label, std::string_view value) {
        Line& line = listing.lines.emplace_back(Line{{textField(cutText(label, longestLabel))}});
        // An empty value leaves the line with its label alone, so the loop below must go by the
        // line's own fields and not by the two columns.
        if (!value.empty())
            line.fields.push_back(textField(cutText(value, longestValue)));
        // Each column becomes as wide as its longest text; the cuts above limit that to 39 and 127
        // characters.
        for (size_t i = 0; i < line.fields.size(); ++i)
            listing.columns[i].leastCharacters =
                std::max(listing.columns[i].leastCharacters, line.fields[i].text.size());
    }

    Step step_ = Chassis;
    uint16_t hub_ = MediaNone;
    int64_t majorVersion_ = 0; ///< Kept for the next minor version.
};

}

std::unique_ptr<Report> makeProfileReport(const Options& options) {
    return std::make_unique<ProfileReport>(options);
}

}
