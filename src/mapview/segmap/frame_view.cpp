// The widgets of a map frame.
#include "mapview/segmap/frame_view.h"

#include "mapview/segmap/drawing.h"
#include "mapview/segmap/numbers.h"
#include "mapview/segmap/status_view.h"
#include "ui/view.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace norvessa::mapview {
namespace {

/// What a new frame leaves free of the screen.
constexpr QMargins screenMargins(10, 50, 26, 26);

// The scrolling surface on which the map is painted. It holds the frame by const reference and
// changes nothing in it: bar movements, resizes and mouse events are posted to the frame's
// mapChild. WNDPROCMAP then changes the view and calls updateView, which comes back here through
// vComputeView.
class Canvas final : public QAbstractScrollArea {
public:
    explicit Canvas(const MapFrame& frame) : frame_(frame) {
        for (QScrollBar* const bar : {horizontalScrollBar(), verticalScrollBar()}) {
            bar->setRange(0, gridCells);
            // Without tracking, dragging a slider changes the bar's value only on release, so one
            // drag posts one scroll message.
            bar->setTracking(false);
        }
    }

    Icons icons;

    void vComputeView() {
        const Viewport& view = frame_.view;
        const Point limit = frame_.scrollLimit();
        setBar(*horizontalScrollBar(), view.scroll.x, limit.x, view.visibleCells().width);
        setBar(*verticalScrollBar(), view.scroll.y, limit.y, view.visibleCells().height);
        frame_.drag ? viewport()->setCursor(Qt::CrossCursor) : viewport()->unsetCursor();
        viewport()->update();
    }

private:
    void setBar(QScrollBar& bar, int position, int limit, int visibleCells) {
        // setRange and setValue can enter scrollContentsBy before they return, for example when a
        // value of 40 is cut to a new limit of 30. The flag keeps such a change from being posted
        // back as if the operator had scrolled.
        settingBars_ = true;
        bar.setRange(0, limit);
        // A page is one cell less than what is visible, so one cell stays in sight: 20 visible
        // cells give a step of 19. With 0 or 1 visible the step is still 1.
        bar.setPageStep(std::max(visibleCells - 1, 1));
        if (bar.value() != position)
            bar.setValue(position);
        settingBars_ = false;
    }

    // Shifts no pixels itself. The map moves when the posted message has been handled and the
    // viewport is painted again. The message carries the bar's absolute value, so dx and dy only
    // tell which bar has moved.
    void scrollContentsBy(int dx, int dy) override {
        if (dx != 0 && !settingBars_)
            postMessage(frame_.mapChild, WM_HSCROLL, horizontalScrollBar()->value());
        if (dy != 0 && !settingBars_)
            postMessage(frame_.mapChild, WM_VSCROLL, verticalScrollBar()->value());
    }

    void resizeEvent(QResizeEvent*) override {
        postMessage(frame_.mapChild, WM_SIZE, 0, makeLParam(viewport()->width(), viewport()->height()));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), lightGrey);
        vPaintMap(painter, icons, frame_);
    }

    // The position is in pixels of the viewport and can be negative when a drag leaves it. onMouse
    // restores the sign from the two halves of the lParam.
    void post(MessageId message, const QMouseEvent& event) const {
        postMessage(frame_.mapChild, message, 0, makeLParam(event.pos().x(), event.pos().y()));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            post(event->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, *event);
    }
    /// The second press begins no drag, so its release deselects: the only way to do that while Move is on.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // Two quick right clicks count as two presses, so the second one asks for the menu as
        // well.
        if (event->button() != Qt::LeftButton)
            mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton)
            post(WM_MOUSEMOVE, *event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            post(WM_LBUTTONUP, *event);
    }

    const MapFrame& frame_;
    bool settingBars_ = false;
};

class FrameView final : public ui::Frame {
public:
    FrameView(HWND window, const MapFrame& frame)
        : Frame(window), canvas(make<Canvas>(MapChild, frame)),
          statusBar(make<StatusBar>(StatusChild, frame)), frame_(frame) {
        setCentralWidget(new QWidget);
        // The layout is installed on the central widget, so the widgets added to it become that
        // widget's children and are deleted with it.
        auto* const column = new QVBoxLayout(centralWidget());
        column->setContentsMargins({});
        column->setSpacing(0);
        column->addWidget(canvas, 1);
        column->addWidget(statusBar);
        setWindowIcon(canvas->icons.windowIcon());
        // Subtracting margins shrinks the rectangle: an available area of 1920 x 1040 at 0,0 gives
        // a frame of 1884 x 964 at 10,50.
        setGeometry(screen()->availableGeometry() - screenMargins);
    }

    /// A command can be in the menu bar and in a pop-up menu at once.
    void beforeMenuOpens() override {
        for (QAction* const action : findChildren<QAction*>()) {
            // toUShort gives 0 for a name that is empty, no number or above 65535. Such actions
            // keep the state they have.
            const uint16_t command = action->objectName().toUShort();
            if (command == 0)
                continue;
            const auto checked = isCommandChecked(frame_, command);
            action->setEnabled(isCommandEnabled(frame_, command));
            // An action shows a check mark only while it is checkable, so this comes before
            // setChecked. A command without a mark has an empty optional and becomes uncheckable.
            action->setCheckable(checked.has_value());
            action->setChecked(checked.value_or(false));
        }
    }

    QPoint onScreen(Point pixel) const { return canvas->viewport()->mapToGlobal(QPoint(pixel.x, pixel.y)); }

    Canvas* const canvas;
    StatusBar* const statusBar;

private:
    const MapFrame& frame_;
};

// The cast gives null for a widget of another type and passes a null on, so callers test the
// result.
FrameView* viewOf(HWND window) {
    return dynamic_cast<FrameView*>(ui::widgetOf(window));
}

}

// The widgets keep a reference to the frame, which must therefore live as long as they do.
void attachFrameView(const MapFrame& frame) {
    ui::attach<FrameView>(frame.window, frame);
}

void updateView(const MapFrame& frame) {
    if (const FrameView* const view = viewOf(frame.window)) {
        view->canvas->vComputeView();
        view->statusBar->update();
    }
}

FramePlace framePlace(HWND window) {
    // A default QRect has its corner at 0,0 and no size, so a window without a view yields an
    // empty place, which moveFrame refuses.
    const QRect place = viewOf(window) ? viewOf(window)->geometry() : QRect();
    return {int16_t(place.x()), int16_t(place.y()), int16_t(place.width()), int16_t(place.height())};
}

void moveFrame(HWND window, FramePlace place) {
    FrameView* const view = viewOf(window);
    const QRect wanted(place.left, place.top, place.width, place.height);
    // One shared pixel with the joined area of the screens is enough. The corner is taken as given
    // and only the size is cut: on a 1920 x 1080 desktop, 3000 x 800 becomes 1920 x 800.
    if (view && wanted.isValid() && wanted.intersects(view->screen()->virtualGeometry()))
        view->setGeometry({wanted.topLeft(), wanted.size().boundedTo(view->screen()->virtualSize())});
}

void restoreFrame(HWND window) {
    if (viewOf(window) && viewOf(window)->isMinimized())
        showWindow(window);
}

void showPopup(const MapFrame& frame, std::span<const ui::MenuItem> items, Point pixel,
               const std::function<bool(int)>& positionEnabled) {
    FrameView* const view = viewOf(frame.window);
    if (!view)
        return;
    ui::popUpMenu(frame.window, items, view->onScreen(pixel).x(), view->onScreen(pixel).y());
    // Sets each command by its own rule. The loop below then touches only entries that open a
    // submenu, so commands at the top level, such as a bridge's, keep what is set here.
    view->beforeMenuOpens();
    const QList<QAction*> entries = view->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly)->actions();
    for (int position = 0; positionEnabled && position < entries.size(); ++position)
        if (entries[position]->menu())
            entries[position]->setEnabled(positionEnabled(position));
}

void moveMouse(const MapFrame& frame, Point pixel) {
    if (const FrameView* const view = viewOf(frame.window))
        QCursor::setPos(view->onScreen(pixel));
}

}
