// A popup's window, and the drawing of value lists and bars.
#include "popups/mechanisms/popup_view.h"

#include "popups/mechanisms/chart_view.h"
#include "popups/mechanisms/presentation.h"
#include "ui/view.h"

#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>

namespace norvessa::mechanisms {
namespace {

constexpr int margin = 8;
constexpr int linePadding = 4;
constexpr QSize windowSizes[] = {{460, 340}, {520, 260}, {600, 340}};
constexpr QColor barColour{40, 110, 190};
constexpr QColor troughColour{228, 228, 228};

/// Draws lines from the top down, each as high as its text needs.
class LinePainter {
public:
    LinePainter(QPainter& painter, const Popup& popup, int width)
        : painter_(painter), popup_(popup), right_(width - margin), scale_(scaleOf(popup)) {}

    /// Gives the height that they took.
    int drawAll() {
        const std::vector<Line> lines = linesOf(popup_);
        for (const Line& line : lines)
            if (line.kind == Line::Value)
                valuesLeft_ = std::max(valuesLeft_, widthOf(line.label) + 4 * margin);
        for (const Line& line : lines)
            top_ += draw(line) + linePadding;
        return top_;
    }

private:
    int widthOf(std::string_view text) const {
        return painter_.fontMetrics().horizontalAdvance(ui::toQt(text));
    }

    int drawText(int left, std::string_view text) {
        QRect used;
        painter_.drawText(QRect(left, top_, right_ - left, 0), Qt::TextWordWrap | Qt::TextDontClip,
                          ui::toQt(text), &used);
        return used.height();
    }

    int draw(const Line& line) {
        QFont font = painter_.font();
        font.setBold(line.kind != Line::Value);
        painter_.setFont(font);
        painter_.setPen(line.alarm ? alarmColour : Qt::black);
        if (line.kind != Line::Value)
            return drawText(margin, line.label);
        const int height = drawText(2 * margin, line.label);
        if (popup_.type() == PopupGeneric)
            return std::max(height, drawText(valuesLeft_, line.text));
        const int textLeft = right_ - widthOf("99.9 MB/s (1000.0%)");
        QRectF bar(valuesLeft_, top_ + 1, std::max(textLeft - margin - valuesLeft_, 0), height - 2);
        painter_.fillRect(bar, troughColour);
        bar.setWidth(bar.width() * scale_.place(line.rate.value_or(0)));
        painter_.fillRect(bar, line.alarm ? alarmColour : barColour);
        return drawText(textLeft, line.text);
    }

    QPainter& painter_;
    const Popup& popup_;
    int right_;
    Scale scale_;
    int valuesLeft_ = 0;
    int top_ = margin;
};

class Canvas final : public QWidget {
public:
    explicit Canvas(const Popup& popup) : popup_(popup) {}

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int needed = popup_.type() == PopupRecorder ? drawChart(painter, popup_, size())
                                                          : LinePainter(painter, popup_, width()).drawAll();
        QMetaObject::invokeMethod(
            this, [this, needed] { setMinimumHeight(needed); }, Qt::QueuedConnection);
    }

    const Popup& popup_;
};

}

void attachPopupView(HWND window, const Popup& popup) {
    auto& frame = ui::attach<ui::Frame>(window);
    auto* const area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setWidget(new Canvas(popup));
    frame.setCentralWidget(area);
    frame.statusBar()->addWidget(frame.make<QLabel>(statusControl), 1);
    frame.resize(windowSizes[popup.type()]);
}

void placePopup(HWND window, const tagPOPUPRECT& ownerRect) {
    const QWidget* const owner = ui::widgetOf(windowOwner(window));
    const QPoint corner(ownerRect.left, ownerRect.bottom);
    ui::widgetOf(window)->move(owner ? owner->mapToGlobal(corner) : corner);
}

}
