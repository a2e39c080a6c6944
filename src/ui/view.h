// The Qt side of a window, for view files: frames, dialogs, and controls that post their numbers.
//
// A Qt signal never runs program logic. Closing posts WM_CLOSE, resizing WM_SIZE, and a control or a menu
// item WM_COMMAND. Only painting and menu enabling read the model directly.
#pragma once

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/menu.h"

#include <QDialog>
#include <QMainWindow>

namespace norvessa::ui {

inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The top-level widget of a window; null when it has none.
QWidget* widgetOf(HWND window);
/// The same while it is on the screen, as a parent for boxes and dialogs.
QWidget* visibleWidgetOf(HWND window);

/// A control or menu item of the window itself, not of a dialog that it owns.
QObject* findControlObject(HWND window, uint16_t id);
template <class T>
T* findControl(HWND window, uint16_t id) {
    return dynamic_cast<T*>(findControlObject(window, id));
}

void postCommand(HWND window, uint16_t id, Notification notification = Clicked);

/// While one lives, controls post no commands: for changes that the program makes itself.
struct QuietControls {
    QuietControls();
    QuietControls(const QuietControls&) = delete;
    ~QuietControls();
};

/// Gives a widget its control number and has the usual kinds post their notifications.
void wireControl(HWND window, uint16_t id, QWidget& widget);

template <class Base>
class View : public Base {
public:
    explicit View(HWND window) : Base(visibleWidgetOf(windowOwner(window))), window_(window) {}

    HWND handle() const { return window_; }

    /// A new control, to be put into a layout.
    template <class T, class... Arguments>
    T* make(uint16_t id, Arguments&&... arguments) {
        T* const widget = new T(std::forward<Arguments>(arguments)...);
        wireControl(window_, id, *widget);
        return widget;
    }

private:
    HWND window_;
};

/// A main window with a menu bar (see setMenu).
class Frame : public View<QMainWindow> {
public:
    using View::View;
    /// The place to enable and check menu items from the model.
    virtual void beforeMenuOpens() {}
};

/// Modeless when shown with showWindow, modal with runModal. Escape posts WM_CLOSE.
class Dialog : public View<QDialog> {
public:
    using View::View;
    void reject() override { postMessage(handle(), WM_CLOSE); }
};

/// The window takes the widget over, and deletes it when it is destroyed.
void adoptWidget(HWND window, QWidget* widget);

/// Creates the view V(window, arguments...) of a window. showWindow shows it.
template <class V, class... Arguments>
V& attach(HWND window, Arguments&&... arguments) {
    startApplication();
    V* const view = new V(window, std::forward<Arguments>(arguments)...);
    adoptWidget(window, view);
    return *view;
}

}
