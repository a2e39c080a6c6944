// The widgets of SEGMAP's dialogs.
#include "mapview/segmap/dialog_views.h"

#include "mapview/model/viewport.h"
#include "mapview/segmap/numbers.h"
#include "mapview/segmap/symbols.h"
#include "ui/view.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace norvessa::mapview {
namespace {

constexpr int longestTypedName = 50;
constexpr int nameEditWidth = 320;

/// The picture of a legend's item, which ends where its text begins.
constexpr QSize legendPicture(76, 40);
constexpr QPoint legendSymbolPlace(20, 2);
constexpr int legendWidth = 290;

constexpr std::pair<Icon, const char*> symbolLegend[] = {
    {IconEthernet, "Ethernet Segment"},      {IconRing4, "4MB Token Ring Segment"},
    {IconRing16, "16MB Token Ring Segment"}, {IconLocalBridge, "Local Bridge"},
    {IconRemoteBridge, "Remote Bridge"},     {IconEtherSwitch, "EtherSwitch"},
    {IconNewBridge, "New Vantorel Bridge"},  {IconUnknownSegment, "Unknown Segment"},
    {IconUnknownBridge, "Unknown Bridge"},   {IconSwitch, "Zell switch"}};

constexpr std::pair<MapStatus, const char*> colourLegend[] = {
    {StatusUnknown, "Unknown status"},   {StatusActive, "Active status"},
    {StatusStandby, "Standby status"},   {StatusFaultBelow, "Faulty device(s) below"},
    {StatusCritical, "Critical status"}, {StatusChanged, "Topology changed"}};

/// Either text may be null, for no such button.
QLayout* makeButtons(ui::Dialog& view, const char* acceptText, const char* cancelText) {
    auto* const row = new QHBoxLayout;
    row->addStretch();
    if (acceptText)
        row->addWidget(view.make<QPushButton>(ui::IDOK, acceptText));
    if (cancelText)
        row->addWidget(view.make<QPushButton>(ui::IDCANCEL, cancelText));
    return row;
}

QLayout* labelled(const char* text, QWidget* control,
                  QBoxLayout::Direction direction = QBoxLayout::TopToBottom) {
    auto* const label = new QLabel(text);
    label->setBuddy(control);
    auto* const box = new QBoxLayout(direction);
    box->addWidget(label);
    box->addWidget(control, 1);
    return box;
}

QLineEdit* makeNameEdit(ui::Dialog& view) {
    auto* const edit = view.make<QLineEdit>(FileNameEdit);
    edit->setMinimumWidth(nameEditWidth);
    return edit;
}

void attachLegendView(HWND dialog, const auto& items, auto drawSymbol) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    auto* const list = view.make<QListWidget>(LegendList);
    for (const auto& [symbol, text] : items) {
        QPixmap picture(legendPicture * view.devicePixelRatio());
        picture.setDevicePixelRatio(view.devicePixelRatio());
        picture.fill(Qt::transparent);
        drawSymbol(QPainter(&picture), symbol);
        (new QListWidgetItem(picture, text, list))->setSizeHint(legendPicture);
    }
    list->setIconSize(legendPicture);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMinimumSize(legendWidth, list->count() * legendPicture.height() + 2 * list->frameWidth());
    auto* const column = new QVBoxLayout(&view);
    column->addWidget(list);
    column->addLayout(makeButtons(view, "OK", nullptr));
}

}

void attachOpenView(HWND dialog, const char* acceptText, const char* cancelText) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    auto* const grid = new QGridLayout(&view);
    grid->addLayout(labelled("File&name:", makeNameEdit(view), QBoxLayout::LeftToRight), 0, 0, 1, 2);
    grid->addWidget(view.make<QLabel>(DirectoryLabel), 1, 0, 1, 2);
    grid->addLayout(labelled("&Files:", view.make<QListWidget>(FileList)), 2, 0);
    grid->addLayout(labelled("&Directories:", view.make<QListWidget>(DirectoryList)), 2, 1);
    grid->addLayout(makeButtons(view, acceptText, cancelText), 3, 0, 1, 2);
}

void attachSaveView(HWND dialog) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    auto* const column = new QVBoxLayout(&view);
    column->addLayout(labelled("&Save map name as:", makeNameEdit(view)));
    column->addLayout(
        labelled("Current directory is:", view.make<QLabel>(DirectoryLabel), QBoxLayout::LeftToRight));
    column->addLayout(makeButtons(view, "OK", "Cancel"));
}

void setFileName(HWND dialog, std::string_view name) {
    if (auto* const edit = ui::findControl<QLineEdit>(dialog, FileNameEdit))
        edit->setMaxLength(std::max<int>(longestTypedName, name.size()));
    ui::setItemText(dialog, FileNameEdit, name);
}

void attachZoomView(HWND dialog) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    auto* const column = new QVBoxLayout(&view);
    for (uint16_t button = FirstZoomButton; const Zoom zoom : zoomScales)
        column->addWidget(
            view.make<QRadioButton>(button++, QString(" %1 : %2").arg(zoom.pixels).arg(zoom.units)));
    column->addLayout(makeButtons(view, "OK", "Cancel"));
}

void attachSymbolLegendView(HWND dialog) {
    Icons icons;
    attachLegendView(dialog, symbolLegend, [&](QPainter&& painter, Icon icon) {
        icons.draw(painter, icon, legendSymbolPlace + iconInset);
    });
}

void attachColourLegendView(HWND dialog) {
    attachLegendView(dialog, colourLegend, [](QPainter&& painter, MapStatus status) {
        painter.fillRect(QRect(legendSymbolPlace, squareSize), colourOf(status));
    });
}

void attachAbortView(HWND dialog) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    auto* const column = new QVBoxLayout(&view);
    column->addWidget(new QLabel("Sending Map To Printer Spooler Now..."));
    column->addLayout(makeButtons(view, nullptr, "&Abort"));
}

}
