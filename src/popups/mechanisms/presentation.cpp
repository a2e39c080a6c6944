// Lines, rate texts and scales.
#include "popups/mechanisms/presentation.h"

#include <climits>
#include <fmt/format.h>

namespace norvessa::mechanisms {
namespace {

constexpr double percent = 100;
constexpr double smallestFullScale = 100;

std::string valueText(const Popup& popup, const Item& item, const Reading& reading) {
    const bool isTraffic = popup.type() != PopupGeneric;
    if (reading.cell.object->syntax != Syntax::Counter ||
        !(isTraffic || (popup.settings().lOptions & OptionRates)))
        return reading.cell.text();
    if (!reading.rate)
        return "measuring...";
    if (!isTraffic)
        return fmt::format("{:.1f}/s", *reading.rate);
    if (item.bitsPerSecond == 0)
        return byteRateText(*reading.rate);
    return fmt::format("{} ({:.1f}%)", byteRateText(*reading.rate),
                       *reading.rate * CHAR_BIT * percent / item.bitsPerSecond);
}

double highestRate(const Popup& popup) {
    double highest = 0;
    for (const Line& line : linesOf(popup))
        highest = std::max(highest, line.rate.value_or(0));
    for (const Entry& entry : popup.entries())
        for (const Sample& sample : entry.history())
            for (const double rate : sample.rates)
                highest = std::max(highest, rate);
    return highest;
}

/// The next of 100, 200, 500, 1000 and so on.
double roundUp(double rate) {
    for (double decade = smallestFullScale;; decade *= 10)
        for (const int step : {1, 2, 5})
            if (rate <= decade * step)
                return decade * step;
}

}

std::string troubleOf(const Entry& entry) {
    const std::string name = entry.request.szDeviceName.str();
    switch (entry.answer()) {
    case Answer::Awaited: return "Waiting for " + name + "...";
    case Answer::Silent: return name + " does not answer";
    case Answer::Refused: return name + " does not give these values";
    case Answer::NotSent: return "Can not send to " + name;
    case Answer::NoServer: return "Polling has stopped";
    default: return "";
    }
}

std::vector<Line> linesOf(const Popup& popup) {
    std::vector<Line> lines;
    for (const Entry& entry : popup.entries()) {
        const std::string trouble = troubleOf(entry);
        if (!trouble.empty() && (lines.empty() || lines.back().label != trouble))
            lines.push_back(
                {.kind = Line::Trouble, .label = trouble, .alarm = entry.answer() != Answer::Awaited});
        for (const Item& item : entry.items()) {
            if (!item.name.empty())
                lines.push_back({Line::Heading, item.name});
            for (const Reading& reading : item.readings)
                lines.push_back({Line::Value, reading.cell.object->label, valueText(popup, item, reading),
                                 reading.rate, entry.alarm.raisedBy(reading.rate)});
        }
    }
    return lines;
}

std::string byteRateText(double bytesPerSecond) {
    constexpr std::string_view prefixes[] = {"", "k", "M", "G"};
    constexpr double roundsToThousand = 999.5;
    size_t prefix = 0;
    for (; bytesPerSecond >= roundsToThousand && prefix + 1 < std::size(prefixes); ++prefix)
        bytesPerSecond /= 1000;
    return fmt::format("{:.3g} {}B/s", bytesPerSecond, prefixes[prefix]);
}

Scale scaleOf(const Popup& popup) {
    const double onePercent = roundUp(highestRate(popup)) / percent;
    const int low = popup.settings().wZoomMin;
    return {low * onePercent, std::max(int{popup.settings().wZoomMax}, low + 1) * onePercent};
}

}
