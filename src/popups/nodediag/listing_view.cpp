// A list box with tab stops, between a header line and a status line.
#include "popups/nodediag/listing_view.h"

#include "popups/nodediag/nodediag.h"
#include "ui/view.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

namespace norvessa::nodediag {
namespace {

constexpr int margin = 8;
constexpr int padding = 4;
constexpr int leastWidth = 300;
constexpr int leastFieldWidth = 20;
constexpr QColor background{192, 192, 192};
constexpr QColor lightGrey{191, 191, 191};
constexpr QColor darkGrey{127, 127, 127};
constexpr QColor titleColour{0, 0, 127};
constexpr QColor sortTitleColour{0, 0, 255};
constexpr QColor stateColours[] = {{255, 255, 0}, {0, 200, 0}, {255, 0, 0}};
constexpr int textFlags = Qt::AlignVCenter | Qt::TextSingleLine;

/// Where each column starts, and where the last one ends.
using Edges = std::vector<int>;

Edges layOutColumns(const Listing& listing, const QFontMetrics& metrics) {
    // The widest Latin letter: the font's own maximum is that of glyphs which never show here.
    const int characterWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance('W')) / 2;
    Edges edges{0};
    for (size_t i = 0; i < listing.columns.size(); ++i) {
        const Column& column = listing.columns[i];
        int width = std::max<int>(metrics.horizontalAdvance(ui::toQt(column.title)),
                                  column.leastCharacters * characterWidth);
        for (const Line& line : listing.lines)
            if (i < line.fields.size())
                width = std::max(width, metrics.horizontalAdvance(ui::toQt(line.fields[i].text)));
        edges.push_back(edges.back() + width + listing.columnGap);
    }
    return edges;
}

QBrush patternBrush() {
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.fill(Qt::white);
    pattern.setPixelColor(0, 0, {228, 228, 228});
    return pattern;
}

class TabStops final : public QStyledItemDelegate {
public:
    TabStops(QObject* parent, Edges edges) : QStyledItemDelegate(parent), edges_(std::move(edges)) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {0, option.fontMetrics.lineSpacing()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, titleColour);
        painter->setPen(selected ? Qt::white : option.palette.text().color());
        const QStringList texts = index.data().toString().split('\t');
        for (int i = 0; i < texts.size() && i < std::ssize(edges_); ++i)
            painter->drawText(option.rect.adjusted(edges_[i] + padding / 2, 0, 0, 0), textFlags, texts[i]);
    }

private:
    Edges edges_;
};

void drawFramed(QPainter& painter, const QRect& field, QColor fill = lightGrey) {
    painter.fillRect(field, Qt::white);
    painter.fillRect(field.adjusted(0, 0, -1, -1), darkGrey);
    painter.fillRect(field.adjusted(1, 1, -1, -1), fill);
}

class ListingView final : public ui::View<QWidget> {
public:
    ListingView(HWND window, const Listing& listing, const Look& look)
        : View(window), listing(listing), list_(make<QListWidget>(listControl, this)),
          textColour_(look.textColour & 0xFF, look.textColour >> 8 & 0xFF, look.textColour >> 16 & 0xFF) {
        QFont font("Arial");
        font.setStyleHint(QFont::SansSerif);
        font.setBold(true);
        font.setPixelSize(qRound(logicalDpiY() * (look.fontPoints / 72.0)));
        setFont(font);
        edges_ = layOutColumns(listing, fontMetrics());
        setUpList();
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        const int listWidth = edges_.back() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * padding;
        QRect place(0, 0, std::max(listWidth + 2 * margin, leastWidth), look.height);
        place.setSize(place.size().boundedTo(screen()->availableSize()));
        place.moveCenter(screen()->availableGeometry().center());
        setGeometry(place);
    }

    const Listing& listing;

private:
    void setUpList() {
        QPalette colours = list_->palette();
        colours.setBrush(QPalette::Base, patternBrush());
        colours.setColor(QPalette::Text, textColour_);
        list_->setPalette(colours);
        list_->setFont(font());
        list_->setItemDelegate(new TabStops(list_, edges_));
        list_->setUniformItemSizes(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    int lineHeight() const { return fontMetrics().lineSpacing(); }
    QRect headerBand() const { return {margin, 1, width() - 2 * margin, lineHeight() + padding - 1}; }
    /// Where the text of a list line starts.
    int textLeft() const { return margin + list_->frameWidth() + padding / 2; }
    bool showsHeader() const {
        return listing.header != Listing::NoHeader && height() >= 2 * lineHeight() + 3 * margin;
    }

    void resizeEvent(QResizeEvent*) override {
        const int top = listing.header == Listing::NoHeader ? margin : lineHeight() + padding;
        list_->setGeometry(margin, top, width() - 2 * margin, height() - top - lineHeight() - 2 * margin);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint point = event->position().toPoint();
        if (!showsHeader() || listing.header != Listing::ColumnTitles || !headerBand().contains(point))
            return;
        const auto edge = std::upper_bound(edges_.begin() + 1, edges_.end(), point.x() - textLeft());
        if (edge != edges_.end())
            postMessage(handle(), WM_HEADER_CLICKED, edge - edges_.begin() - 1);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), background);
        drawStatusLine(painter);
        if (showsHeader())
            drawHeader(painter);
    }

    void drawHeader(QPainter& painter) const {
        QRect band = headerBand();
        drawFramed(painter, band);
        painter.setPen(titleColour);
        if (listing.header == Listing::CentredTitle)
            return painter.drawText(band, Qt::AlignCenter, ui::toQt(listing.title));
        for (size_t i = 0; i < listing.columns.size(); ++i) {
            band.setLeft(textLeft() + edges_[i]);
            painter.setPen(i == listing.sortColumn ? sortTitleColour : titleColour);
            painter.drawText(band, textFlags, ui::toQt(listing.columns[i].title));
        }
    }

    void drawStatusLine(QPainter& painter) const {
        QRect rest(margin, height() - lineHeight() - margin - 2, width() - 2 * margin,
                   lineHeight() + padding);
        const auto drawField = [&](const std::string& text, int leastWidth, QColor fill, QColor ink) {
            QRect field = rest;
            field.setWidth(
                std::max(fontMetrics().horizontalAdvance(ui::toQt(text)) + 2 * padding, leastWidth));
            drawFramed(painter, field, fill);
            painter.setPen(ink);
            painter.drawText(field, Qt::AlignCenter, ui::toQt(text));
            rest.setLeft(field.right() + padding);
        };
        if (const auto& box = listing.stateBox)
            drawField(box->text, leastFieldWidth, stateColours[box->state], Qt::white);
        for (const std::string& text : listing.statusFields)
            drawField(text, 0, lightGrey, textColour_);
        if (rest.width() > leastFieldWidth)
            drawField(listing.remark, rest.width(), lightGrey, textColour_);
    }

    QListWidget* list_;
    QColor textColour_;
    Edges edges_;
};

}

void attachListingView(HWND window, const Listing& listing, const Look& look) {
    ui::attach<ListingView>(window, listing, look);
}

const Listing* listingOf(HWND window) {
    const auto* const view = dynamic_cast<ListingView*>(ui::widgetOf(window));
    return view ? &view->listing : nullptr;
}

}
