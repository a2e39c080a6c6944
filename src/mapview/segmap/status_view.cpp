// The status bar of a map frame.
#include "mapview/segmap/status_view.h"

#include "mapview/model/status.h"
#include "mapview/model/texts.h"
#include "mapview/segmap/symbols.h"
#include "ui/view.h"

namespace norvessa::mapview {
namespace {

// Paints the bar from left to right: a box in the colour of the overall status, then one box each
// for the time stamp and the status text. The values are read from the frame at each paint, so a
// change in the frame shows at the next repaint and the frame must outlive the bar.
constexpr int fontPixels = 12;
constexpr int gap = 5; ///< Between the boxes, and between a box and its text.
constexpr int boxTop = 3;
constexpr int colourWidth = 30;

void drawSunkenEdge(QPainter& painter, const QRect& box) {
    painter.setPen(Qt::white);
    painter.drawPolyline(QPolygon({box.bottomLeft(), box.bottomRight(), box.topRight()}));
    painter.setPen(grey);
    painter.drawPolyline(QPolygon({box.bottomLeft(), box.topLeft(), box.topRight()}));
}

}

StatusBar::StatusBar(const MapFrame& frame) : frame_(frame) {
    QFont bold = font();
    bold.setPixelSize(fontPixels);
    bold.setBold(true);
    setFont(bold);
    // Measured after setFont, so that the height follows the bold font.
    setFixedHeight(fontMetrics().lineSpacing() + boxTop + gap);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), lightGrey);
    painter.fillRect(0, 0, width(), 1, Qt::white);
    QRect box(gap, boxTop, colourWidth, height() - 2 * boxTop);
    painter.fillRect(box, colourOf(overallStatus(frame_.model)));
    drawSunkenEdge(painter, box);
    for (const QString& text : {ui::toQt(timeStampText(frame_.timeStamp)), ui::toQt(frame_.statusText)}) {
        // Moves past the old box before taking the new width. The colour box starts at 5 and is 30
        // wide, so the next starts at 40; a text of 80 pixels makes that box 90 wide, and the
        // third starts at 135.
        box.translate(box.width() + gap, 0);
        box.setWidth(fontMetrics().horizontalAdvance(text) + 2 * gap);
        drawSunkenEdge(painter, box);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

}
