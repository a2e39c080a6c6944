// The printed page of a map.
#include "mapview/segmap/page_view.h"

#include "mapview/segmap/drawing.h"
#include "ui/printing/print_job.h"
#include "ui/view.h"

namespace norvessa::mapview {
namespace {

// Draws a whole map on one printed page, scaled to fit with its proportions kept. printPage opens
// the job and asks mayGoOn before and after the drawing; only two yeses let the job finish.
// drawPage measures the map, centres a frame of the same proportions on the page and draws the
// frame, the title and then the map. Frame and title are in page coordinates, so they come before
// the painter is moved and scaled.
constexpr qreal shareOfPage = 0.92;
constexpr qreal shadowShare = 0.01;
constexpr int titlePoints = 10;
constexpr int mapMargin = 5;
constexpr Rect everywhere{INT16_MIN, INT16_MIN, INT16_MAX + 1, INT16_MAX + 1};

void drawFrame(QPainter& painter, const QRectF& frame, bool monochrome) {
    // The shadow is painted first, and the frame then covers all of it but a strip at the right
    // and the bottom.
    const qreal shadow = std::min(frame.width(), frame.height()) * shadowShare;
    painter.fillRect(frame.translated(shadow, shadow), Qt::black);
    painter.setPen(monochrome ? Qt::SolidLine : Qt::NoPen);
    painter.setBrush(monochrome ? QColor(Qt::white) : lightGrey);
    painter.drawRect(frame);
}

void drawTitle(QPainter& painter, const QRectF& frame, const std::string& title) {
    painter.setFont(QFont("Liberation Sans", titlePoints));
    painter.setPen(Qt::black);
    const int height = 2 * painter.fontMetrics().lineSpacing();
    painter.drawText(QRectF(frame.left(), frame.top() - height, frame.width(), height),
                     Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, ui::toQt(captionFor(title)));
}

void drawPage(ui::PrintJob& job, const tagMAPWINDOW& map) {
    const DrawingStyle style{Medium::Paper, job.monochrome(), map.linkLabels, everywhere};
    // With the map's own corner and a margin, so never empty.
    const QRectF extent = (drawnExtent(map.model, style) | QRect(0, 0, 1, 1)) + (QMargins() + mapMargin);
    const QRectF page({}, job.printableSize());
    // On a page of 1000 x 1000, an extent of 200 x 100 is fitted into 920 x 920 and becomes 920 x
    // 460.
    QRectF frame({}, extent.size().scaled(page.size() * shareOfPage, Qt::KeepAspectRatio));
    frame.moveCenter(page.center());

    QPainter& painter = job.painter();
    drawFrame(painter, frame, job.monochrome());
    drawTitle(painter, frame, map.title);
    // The painter applies the last of these steps first: a map point is shifted by the extent's
    // corner, scaled, and then moved to the frame's corner.
    painter.translate(frame.topLeft());
    painter.scale(frame.width() / extent.width(), frame.height() / extent.height());
    painter.translate(-extent.topLeft());
    Icons icons;
    drawMap(painter, icons, map.model, style);
}

}

bool printPage(const ui::Printer& printer, const tagMAPWINDOW& map, const std::function<bool()>& mayGoOn) {
    ui::PrintJob job(printer, "LevRay");
    if (!job.ok() || !mayGoOn())
        return false;
    drawPage(job, map);
    return mayGoOn() && job.finish();
}

}
