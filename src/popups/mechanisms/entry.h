// One entry of a popup: a request that PANELD repeats, and what its answers have said.
#pragma once

#include "popups/panelkit/panelkit.h"
#include "services/reqpack/reqpack.h"

#include <deque>

namespace norvessa::mechanisms {

/// Objects or groups to ask for: scalars, or columns to read for each interface.
struct Question {
    std::vector<std::string> names;
    bool perInterface = false;
};

struct Reading {
    Cell cell;
    std::optional<double> rate = {}; ///< Of a counter, per second, from its second answer on.
};

/// The readings of one interface, or of the device as a whole, which has no name.
struct Item {
    int64_t index = 0;
    std::string name;
    uint32_t bitsPerSecond = 0;
    std::vector<Reading> readings;
};

/// For each object, its rate over all items. Empty where the device gave no answer.
struct Sample {
    Millis time;
    std::vector<double> rates;
};

struct Alarm {
    uint32_t low = 0;
    uint32_t high = 0;

    bool raisedBy(std::optional<double> rate) const {
        return rate && (low != 0 || high != 0) && (*rate < low || *rate > high);
    }
};

enum class Answer { Awaited, Good, Silent, Refused, NotSent, NoServer };

class Entry {
public:
    Entry(uint16_t key, const tagPANELKIT& request, Question question)
        : key(key), request(request), question_(std::move(question)) {}

    GlobalBlock buildPoll() const;
    /// A whole reply, or one part of a range.
    void take(HGLOBAL reply);
    /// Drops the values: they no longer say anything about the device.
    void fail(Answer why);
    void forget() { history_.clear(); }

    Answer answer() const { return answer_; }
    const std::vector<Item>& items() const { return items_; }
    const std::deque<Sample>& history() const { return history_; }
    /// How far back the history goes.
    Millis span() const { return std::chrono::minutes(request.wAuxValue); }
    bool inAlarm() const;

    uint16_t key;
    tagPANELKIT request;
    Alarm alarm;

private:
    Item itemOf(Row row) const;
    void deriveRates(Item& item) const;
    void record();

    Question question_;
    Answer answer_ = Answer::Awaited;
    Millis answeredAt_{};
    std::vector<Item> items_;
    std::vector<Item> arriving_;
    std::deque<Sample> history_;
};

}
