// The colours and icons of map symbols, for view files.
#pragma once

#include "mapview/model/model.h"

#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>
#include <map>

namespace norvessa::mapview {

enum Icon {
    IconFrame = 800,
    IconEthernet,
    IconRing4,
    IconRing16,
    IconLocalBridge,
    IconRemoteBridge,
    IconEtherSwitch,
    IconNewBridge,
    IconUnknownSegment,
    IconUnknownBridge,
    IconSwitch,
    IconTranslatingBridge,
    IconRoutingBridge,
};

constexpr int iconSize = 32;
/// Where an icon usually sits on the coloured square of its symbol.
constexpr QPoint iconInset(2, 2);
constexpr QSize squareSize(symbolSize + 1, symbolSize + 1);

constexpr QColor lightGrey(192, 192, 192);
constexpr QColor grey(128, 128, 128);
QColor colourOf(MapStatus status);

/// Draws the icons of data/icons/map/: as curves for a printer, else from pictures kept for each size.
class Icons {
public:
    void draw(QPainter& painter, Icon icon, QPoint place, int size = iconSize);
    QIcon windowIcon();

private:
    QSvgRenderer& drawing(Icon icon);
    const QImage& picture(Icon icon, int pixels);

    std::map<Icon, QSvgRenderer> drawings_;
    std::map<std::pair<Icon, int>, QImage> pictures_;
};

}
