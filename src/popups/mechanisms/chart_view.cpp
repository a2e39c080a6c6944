// Rates over time: axes, one line for each entry and direction, and a legend.
#include "popups/mechanisms/chart_view.h"

#include "platform/clock.h"
#include "popups/mechanisms/presentation.h"
#include "ui/view.h"

namespace norvessa::mechanisms {
namespace {

// Draws a popup's history as a line chart with the present at the right edge. The constructor
// divides the area into plot, axis labels and legend by the painter's font; draw() then paints the
// axes and, for each entry and direction, a line and its legend item in one colour. drawText()
// changes the painter's pen, so lines that follow a text need their pen set again.
constexpr int margin = 8;
constexpr int divisions = 5;
constexpr int lowestPlot = 100;
constexpr int swatchWidth = 22;
constexpr qreal dotRadius = 1.5;
constexpr QColor gridColour{220, 220, 220};
constexpr std::string_view directions[] = {"in", "out"};
constexpr QColor lineColours[] = {{40, 110, 190}, {230, 130, 20}, {30, 150, 70},  {150, 70, 170},
                                  {20, 160, 170}, {140, 90, 50},  {210, 80, 150}, {90, 90, 90}};

class Chart {
public:
    Chart(QPainter& painter, const Popup& popup, QSize size)
        : painter_(painter), popup_(popup), scale_(scaleOf(popup)),
          lineHeight_(painter.fontMetrics().height() + 2),
          span_(std::chrono::minutes(popup.settings().wAuxValue)) {
        const int legendHeight = static_cast<int>(popup.entries().size()) * lineHeight_;
        // The right side leaves half a time label, since the last one is centred on the plot's
        // edge. Below the plot there is room for the time labels, the axis title and one legend
        // row for each entry.
        plot_ = QRect(QPoint(widthOf("00.0 MB/s") + 2 * margin, 2 * lineHeight_),
                      QPoint(size.width() - widthOf("00:00:00") / 2 - margin,
                             size.height() - legendHeight - 2 * lineHeight_ - margin));
    }

    int plotHeight() const { return plot_.height(); }

    void draw() {
        drawAxes();
        painter_.setRenderHint(QPainter::Antialiasing);
        size_t series = 0;
        QPoint legend(margin, plot_.bottom() + 2 * lineHeight_ + margin / 2);
        for (const Entry& entry : popup_.entries()) {
            for (size_t direction = 0; direction < std::size(directions); ++direction) {
                // There are eight colours and an entry uses two, so the fifth entry starts at
                // series 8 and repeats the colours of the first.
                painter_.setPen(QPen(lineColours[series++ % std::size(lineColours)], 2));
                drawLine(entry, direction);
                drawLegend(entry, direction, legend + QPoint(direction * legendWidth(), 0));
            }
            legend.ry() += lineHeight_;
        }
    }

private:
    int widthOf(const QString& text) const { return painter_.fontMetrics().horizontalAdvance(text); }
    int legendWidth() const { return plot_.right() / static_cast<int>(std::size(directions)); }

    void drawText(QPoint at, int alignment, std::string_view text, QColor colour = Qt::black) {
        painter_.setPen(colour);
        // The rectangle has no width, so the alignment places the text around the point: centred
        // on it, ending at it or starting from it.
        painter_.drawText(QRect(at, QSize(0, lineHeight_)), alignment | Qt::AlignVCenter | Qt::TextDontClip,
                          ui::toQt(text));
    }

    void drawAxes() {
        for (int i = 0; i <= divisions; ++i) {
            const int x = plot_.left() + (plot_.width() - 1) * i / divisions;
            const int y = plot_.bottom() - (plot_.height() - 1) * i / divisions;
            painter_.setPen(i == 0 ? Qt::black : gridColour);
            // Stops one pixel above the bottom, and the horizontal line starts one pixel right of
            // the left edge, so that later grey lines do not paint over the black axes.
            painter_.drawLine(x, plot_.top(), x, plot_.bottom() - 1);
            painter_.drawLine(plot_.left() + 1, y, plot_.right(), y);
            // With a span of 10 minutes, i = 2 gives 600 s * 3 / 5 = 360 s ago, and i = 5 gives
            // the present.
            const auto ago =
                std::chrono::duration_cast<std::chrono::seconds>(span_ * (divisions - i) / divisions);
            drawText({x, plot_.bottom() + margin / 2}, Qt::AlignHCenter,
                     formatTime("%H:%M:%S", calendarTime() - ago.count()));
            drawText({plot_.left() - margin, y - lineHeight_ / 2}, Qt::AlignRight,
                     byteRateText(scale_.low + (scale_.high - scale_.low) * i / divisions));
        }
        drawText({margin, margin / 4}, Qt::AlignLeft, "Traffic");
        drawText({plot_.center().x(), plot_.bottom() + lineHeight_ + margin / 4}, Qt::AlignHCenter, "Time");
    }

    /// The line has a gap where the device did not answer.
    void drawLine(const Entry& entry, size_t direction) {
        std::optional<QPointF> previous;
        for (const Sample& sample : entry.history()) {
            // The age as a share of the span, 0 at the right edge and 1 at the left: a sample 150
            // s old in a span of 10 minutes is at 0.25.
            const double age = std::chrono::duration<double>(now() - sample.time) / span_;
            // The first answer after a silence has no rates either, as a rate needs two answers,
            // so the gap reaches one sample further.
            if (direction >= sample.rates.size() || age > 1) {
                previous.reset();
                continue;
            }
            const QPointF point(plot_.right() - age * plot_.width(),
                                plot_.bottom() - scale_.place(sample.rates[direction]) * plot_.height());
            painter_.drawEllipse(point, dotRadius, dotRadius);
            // After a gap the line runs from the point to itself; the dot is what shows a lone
            // sample.
            painter_.drawLine(previous.value_or(point), point);
            previous = point;
        }
    }

    void drawLegend(const Entry& entry, size_t direction, QPoint at) {
        painter_.drawLine(at + QPoint(0, lineHeight_ / 2), at + QPoint(swatchWidth, lineHeight_ / 2));
        const bool hasRate = !entry.history().empty() && direction < entry.history().back().rates.size();
        const bool inTrouble = entry.answer() != Answer::Good && entry.answer() != Answer::Awaited;
        const std::string value = inTrouble ? "no answer"
                                  : hasRate ? byteRateText(entry.history().back().rates[direction])
                                            : "measuring...";
        const std::string rest = std::string(" ").append(directions[direction]) + ": " + value;
        // The name gets the room that the value leaves and is shortened in the middle, so a long
        // name does not push the value out.
        const int room = legendWidth() - swatchWidth - 2 * margin - widthOf(ui::toQt(rest));
        const QString name = painter_.fontMetrics().elidedText(ui::toQt(entry.request.szDeviceName.view()),
                                                               Qt::ElideMiddle, room);
        // inAlarm() speaks for the whole entry, so both of its directions change colour together.
        drawText(at + QPoint(swatchWidth + margin, 0), Qt::AlignLeft, name.toStdString() + rest,
                 inTrouble || entry.inAlarm() ? alarmColour : Qt::black);
    }

    QPainter& painter_;
    const Popup& popup_;
    Scale scale_;
    int lineHeight_;
    Millis span_;
    QRect plot_;
};

}

int drawChart(QPainter& painter, const Popup& popup, QSize size) {
    Chart chart(painter, popup, size);
    chart.draw();
    // The height of all but the plot, plus the lowest plot, so size.height() cancels out. With one
    // entry and lines of 16 pixels it is 16 + 4 * 16 + 8 - 1 + 100 = 187.
    return size.height() - chart.plotHeight() + lowestPlot;
}

}
