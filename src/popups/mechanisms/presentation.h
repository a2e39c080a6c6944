// What the popups show, as texts and numbers. The view only draws it.
#pragma once

#include "popups/mechanisms/popup.h"

namespace norvessa::mechanisms {

/// One line of a generic or an activity popup.
struct Line {
    enum Kind { Value, Heading, Trouble };

    Kind kind;
    std::string label;
    std::string text = {};
    std::optional<double> rate = {};
    bool alarm = false;
};

std::vector<Line> linesOf(const Popup& popup);
/// Why an entry has no values.
std::string troubleOf(const Entry& entry);

/// "12.5 kB/s".
std::string byteRateText(double bytesPerSecond);

/// The rates at the two ends of an axis.
struct Scale {
    double low;
    double high;

    /// Where a rate lies on the axis, from 0 to 1.
    double place(double rate) const { return std::clamp((rate - low) / (high - low), 0.0, 1.0); }
};

/// The popup's zoom range of a round full scale that holds all that it shows.
Scale scaleOf(const Popup& popup);

}
