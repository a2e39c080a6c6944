// A recorder's chart, for view files.
#pragma once

#include "popups/mechanisms/popup.h"

#include <QPainter>

namespace norvessa::mechanisms {

constexpr QColor alarmColour{200, 0, 0};

/// Gives the least height at which chart and legend are legible.
int drawChart(QPainter& painter, const Popup& popup, QSize size);

}
