// From replies to readings, rates and a history.
#include "popups/mechanisms/entry.h"

#include "platform/clock.h"

#include <climits>

namespace norvessa::mechanisms {
namespace {

/// The columns that come before an interface's readings.
enum LeadingColumn { IndexColumn, NameColumn, SpeedColumn, FirstReading };
const std::vector<std::string> leadingColumns{"ifIndex", "ifDescr", "ifSpeed"};
/// An agent whose table never ends must not fill the memory.
constexpr size_t mostItems = 4096;
/// How much a rate may plausibly grow from one poll to the next.
constexpr double likelyGrowth = 2;

/// A counter that fell has wrapped, unless that took more than the line carries: then it was reset. Some
/// interfaces, such as a loopback, carry more than their speed says, so the last rate counts as well.
std::optional<double> rateSince(const Reading& earlier, uint32_t after, Millis elapsed,
                                uint32_t bitsPerSecond) {
    if (elapsed <= 0ms)
        return std::nullopt;
    const auto before = static_cast<uint32_t>(earlier.cell.value.number);
    const double rate = (after - before) / std::chrono::duration<double>(elapsed).count();
    if (after >= before || rate <= likelyGrowth * earlier.rate.value_or(0))
        return rate;
    const bool wasReset = bitsPerSecond != 0 ? rate * CHAR_BIT > bitsPerSecond : after - before > INT32_MAX;
    return wasReset ? std::nullopt : std::optional(rate);
}

}

GlobalBlock Entry::buildPoll() const {
    std::vector<std::string> names = question_.names;
    if (question_.perInterface)
        names.insert(names.begin(), leadingColumns.begin(), leadingColumns.end());
    const bool everyInterface = question_.perInterface && request.abLocator.lIndex == 0;
    return buildRequest(names, everyInterface ? RequestRange : RequestGet,
                        {request.naDevice, request.szReadCommunity.str(), request.wTimeout},
                        request.abLocator);
}

Item Entry::itemOf(Row row) const {
    Item item;
    if (question_.perInterface) {
        item = {row[IndexColumn].value.number, row[NameColumn].text(),
                static_cast<uint32_t>(row[SpeedColumn].value.number)};
        if (item.name.empty())
            item.name = "Interface " + std::to_string(item.index);
        row.erase(row.begin(), row.begin() + FirstReading);
    }
    for (Cell& cell : row)
        item.readings.push_back({std::move(cell)});
    return item;
}

void Entry::deriveRates(Item& item) const {
    const auto earlier = std::ranges::find(items_, item.index, &Item::index);
    for (size_t i = 0; earlier != items_.end() && i < item.readings.size(); ++i)
        if (Reading& reading = item.readings[i]; reading.cell.object->syntax == Syntax::Counter)
            reading.rate = rateSince(earlier->readings[i], reading.cell.value.number, now() - answeredAt_,
                                     item.bitsPerSecond);
}

void Entry::take(HGLOBAL reply) {
    const XltrResult result = readBlock<tagHPD>(reply).value_or(tagHPD{}).result;
    if (result == XltrResult::TimedOut || result == XltrResult::SendFailed)
        return fail(result == XltrResult::TimedOut ? Answer::Silent : Answer::NotSent);
    auto rows = decodeRows(reply);
    const bool usable = result == XltrResult::Success || result == XltrResult::MoreRows;
    if (!rows || !usable || arriving_.size() > mostItems)
        return fail(Answer::Refused);
    for (Row& row : *rows)
        // Each further part of a range starts with the row that the last one ended with.
        if (Item item = itemOf(std::move(row)); arriving_.empty() || item.index != arriving_.back().index)
            arriving_.push_back(std::move(item));
    if (result == XltrResult::MoreRows)
        return;
    for (Item& item : arriving_)
        deriveRates(item);
    items_ = std::exchange(arriving_, {});
    answer_ = Answer::Good;
    answeredAt_ = now();
    record();
}

void Entry::fail(Answer why) {
    answer_ = why;
    items_.clear();
    arriving_.clear();
    record();
}

void Entry::record() {
    if (!(request.lOptions & OptionHistory))
        return;
    Sample& sample = history_.emplace_back(Sample{now()});
    for (const Item& item : items_)
        for (size_t i = 0; i < item.readings.size(); ++i)
            if (const auto rate = item.readings[i].rate) {
                sample.rates.resize(item.readings.size());
                sample.rates[i] += *rate;
            }
    while (now() - history_.front().time > span())
        history_.pop_front();
}

bool Entry::inAlarm() const {
    return std::ranges::any_of(items_, [&](const Item& item) {
        return std::ranges::any_of(item.readings,
                                   [&](const Reading& reading) { return alarm.raisedBy(reading.rate); });
    });
}

}
