// The colours and icons of map symbols.
#include "mapview/segmap/symbols.h"

#include "platform/shipped.h"

namespace norvessa::mapview {
namespace {

/// By MapStatus.
constexpr QRgb colours[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF,
                            0xFF0000, 0xFFFF00, 0xFFFFFF, 0xFF0000};

/// From IconFrame on.
constexpr const char* iconNames[] = {"frame",           "ethernet",       "ring4",       "ring16",
                                     "local_bridge",    "remote_bridge",  "etherswitch", "new_bridge",
                                     "unknown_segment", "unknown_bridge", "switch",      "translating_bridge",
                                     "routing_bridge"};

}

QColor colourOf(MapStatus status) {
    // The table has nine colours, for 0 to 8; a status of 9 or more shows as white instead of
    // reading past the end.
    return colours[status < std::size(colours) ? status : StatusWhite];
}

QSvgRenderer& Icons::drawing(Icon icon) {
    // The renderer is made in place in the map and loaded on first use only. References to map
    // elements stay valid when others are added.
    const auto [entry, isNew] = drawings_.try_emplace(icon);
    if (isNew) {
        // The names follow the order of the Icon values: IconRing4 is 802, so index 2 gives
        // icons/map/ring4.svg. A new icon needs its name at the same position.
        const std::string_view svg =
            shippedFile(std::string("icons/map/") + iconNames[icon - IconFrame] + ".svg");
        entry->second.load(QByteArray(svg.data(), svg.size()));
    }
    return entry->second;
}

const QImage& Icons::picture(Icon icon, int pixels) {
    QImage& image = pictures_[{icon, pixels}];
    if (image.isNull()) {
        image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before the drawing goes on top.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing(icon).render(&painter);
    }
    return image;
}

void Icons::draw(QPainter& painter, Icon icon, QPoint place, int size) {
    const QRectF area(place, QSizeF(size, size));
    if (painter.device()->devType() == QInternal::Printer)
        return drawing(icon).render(&painter, area);
    // On whole pixels, because resampling a picture of eleven rows loses entire strokes.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF exact = toDevice.mapRect(area);
    // At a scale of 1.5 an icon of 32 units needs a picture of 48 pixels. Each size is kept under
    // its own key.
    const QImage& image = picture(icon, qRound(exact.width()));
    painter.drawImage(toDevice.inverted().mapRect(QRectF(exact.topLeft().toPoint(), image.size())), image);
}

QIcon Icons::windowIcon() {
    return QPixmap::fromImage(picture(IconFrame, 2 * iconSize));
}

}
