// The status bar of a map frame: the overall status, the time stamp and one line of text.
#pragma once

#include "mapview/segmap/frame.h"

#include <QWidget>

namespace norvessa::mapview {

class StatusBar final : public QWidget {
public:
    explicit StatusBar(const MapFrame& frame);

private:
    void paintEvent(QPaintEvent*) override;

    const MapFrame& frame_;
};

}
