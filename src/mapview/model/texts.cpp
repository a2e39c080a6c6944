// The texts that a map shows.
#include "mapview/model/texts.h"

#include "platform/clock.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::mapview {
namespace {

enum BridgeKind : uint8_t { FirstUnnumberedKind = 16, KindRemoteBridge = 17, KindBrouter = 18 };
/// The modules whose ports are marked "-B".
constexpr uint8_t sideBModules[] = {11, 12, 18, 24, 25, 32, 33, 35, 36};

std::string nameOrAddress(const MapObject& object) {
    return object.name.empty() ? object.address.text() : object.name;
}

}

std::string labelOf(const tagBRIDGEREC& bridge, Medium medium) {
    if (bridge.unknown())
        return "";
    if (!bridge.name.empty() || !bridge.address.empty())
        return nameOrAddress(bridge);
    if (bridge.kind < FirstUnnumberedKind)
        return fmt::format("Bridge: {:X}", bridge.kind);
    if (medium == Medium::Screen && bridge.kind == KindRemoteBridge)
        return "RemBridge";
    return medium == Medium::Screen && bridge.kind == KindBrouter ? "Brouter" : "Bridge";
}

std::string labelOf(const tagSEGMENTREC& segment, Medium) {
    return segment.unknown() ? "" : nameOrAddress(segment);
}

std::string labelOf(const tagSWITCHREC& object, Medium) {
    return nameOrAddress(object);
}

std::vector<std::string> linkLabelLines(const tagPORTREC& port, Medium medium) {
    const tagTOPOPORT& link = port.link;
    if (link.type == SegmentEthernet && !link.attached.empty())
        return {port.name.empty() ? link.attached.text() : port.name,
                fmt::format("S{}-P{}{}", link.slot, link.number,
                            std::ranges::count(sideBModules, link.moduleType) > 0 ? "-B" : "")};
    if (link.ring != 0)
        return {fmt::format("R#{:03X}{}", uint16_t{link.ring}, medium == Medium::Screen ? "h" : "")};
    return {};
}

std::string captionFor(std::string_view title) {
    return fmt::format("Flat Network View - {}", title);
}

std::string timeStampText(uint32_t timeStamp) {
    const int hour = leadingNumber(formatTime("%H", timeStamp));
    return std::to_string(hour > 12 ? hour - 12 : hour) + formatTime(":%M:%S %p %A, %B %-d", timeStamp);
}

}
