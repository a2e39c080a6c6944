// The widgets of NETBOOTD: the log, the logo and the about box.
#include "bootcfg/netbootd/server_view.h"

#include "bootcfg/netbootd/logo.h"
#include "bootcfg/netbootd/netbootd.h"
#include "ui/view.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvessa::bootcfg {
namespace {

constexpr const char* titleLines = "Vantorel Bootp and TFTP Server\nNorvessa network management\nVersion 1.0";
constexpr QRgb logoInk = qRgb(0, 0, 127);
constexpr int captionHeight = 20;
constexpr int logExtent = 800;
/// The server runs for months, and anyone on the network can make it log.
constexpr int mostLogLines = 10000;

QLabel* centred(QLabel* label) {
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void fillWith(QWidget& widget, QColor background) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void layOutLogo(QWidget& area) {
    fillWith(area, Qt::white);
    const Logo logo = readLogo();
    if (logo.bits.empty())
        return;
    QImage image(logo.bits.data(), logo.width, logo.height, logo.bytesPerLine, QImage::Format_Mono);
    image.setColorTable({logoInk, qRgb(255, 255, 255)});
    auto* const picture = centred(new QLabel);
    picture->setPixmap(QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32)));
    auto* const column = new QVBoxLayout(&area);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    column->addWidget(centred(new QLabel(titleLines)));
}

/// Lines of one height keep a long log fast; the list then takes their width from the widest so far.
void widenFor(QListWidget& list, const QString& line) {
    const int width = list.fontMetrics().horizontalAdvance(line + "  ");
    if (width > list.gridSize().width())
        list.setGridSize({width, list.gridSize().height()});
    list.item(list.count() - 1)->setSizeHint(list.gridSize());
}

}

void attachServerView(HWND window) {
    auto& view = ui::attach<ui::Frame>(window);
    auto* const caption = centred(view.make<QLabel>(LogCaption, " BOOTP and TFTP Logging Window"));
    caption->setFixedHeight(captionHeight);
    fillWith(*caption, Qt::yellow);
    auto* const list = view.make<QListWidget>(LogList);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setUniformItemSizes(true);
    list->setGridSize({logExtent, list->fontMetrics().lineSpacing() + 2});
    auto* const logo = view.make<QWidget>(LogoArea);
    layOutLogo(*logo);

    view.setCentralWidget(new QWidget);
    auto* const column = new QVBoxLayout(view.centralWidget());
    column->setContentsMargins({});
    column->setSpacing(0);
    for (QWidget* const part : std::initializer_list<QWidget*>{caption, list, logo})
        column->addWidget(part);
    logo->hide();
    view.resize(logExtent + 30, 320);
}

void attachAboutView(HWND dialog) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    auto* const column = new QVBoxLayout(&view);
    column->addWidget(centred(new QLabel(titleLines)));
    column->addWidget(view.make<QPushButton>(ui::IDOK, "OK"), 0, Qt::AlignCenter);
}

void appendLogLine(HWND window, std::string_view line) {
    auto* const list = ui::findControl<QListWidget>(window, LogList);
    if (!list)
        return;
    list->addItem(ui::toQt(line));
    widenFor(*list, ui::toQt(line));
    if (list->count() > mostLogLines)
        removeFirstLogLines(window, mostLogLines / 10);
    if (!list->selectionModel()->hasSelection())
        list->scrollToBottom();
}

void removeSelectedLogLines(HWND window) {
    if (auto* const list = ui::findControl<QListWidget>(window, LogList))
        qDeleteAll(list->selectedItems());
}

void removeFirstLogLines(HWND window, int count) {
    if (auto* const list = ui::findControl<QListWidget>(window, LogList))
        list->model()->removeRows(0, count);
}

}
