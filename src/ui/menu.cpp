// Menu bars and pop-up menus from tables.
#include "ui/view.h"

#include <QMenu>
#include <QMenuBar>

namespace norvessa::ui {
namespace {

constexpr const char* popUpName = "popup";

void addCommand(HWND window, QWidget& menu, const MenuItem& item) {
    auto* const action = new QAction(toQt(item.text), &menu);
    action->setObjectName(QString::number(item.command));
    action->setSeparator(item.text.empty());
    QObject::connect(action, &QAction::triggered, [action, window, command = item.command] {
        action->setChecked(!action->isChecked()); // Qt toggled the mark, but that is the program's to set.
        postCommand(window, command);
    });
    menu.addAction(action);
}

void fill(HWND window, QWidget& root, std::span<const MenuItem> items) {
    std::vector<QWidget*> path{&root};
    for (const MenuItem& item : items) {
        path.resize(std::min<size_t>(path.size(), item.depth + 1));
        if (item.command != 0 || item.text.empty()) {
            addCommand(window, *path.back(), item);
            continue;
        }
        auto* const submenu = new QMenu(toQt(item.text), path.back());
        QObject::connect(submenu, &QMenu::aboutToShow, [window] {
            if (auto* const frame = dynamic_cast<Frame*>(widgetOf(window)))
                frame->beforeMenuOpens();
        });
        path.back()->addAction(submenu->menuAction());
        path.push_back(submenu);
    }
}

}

void setMenu(HWND window, std::span<const MenuItem> items) {
    if (auto* const frame = dynamic_cast<Frame*>(widgetOf(window))) {
        delete frame->menuWidget();
        fill(window, *frame->menuBar(), items);
    }
}

void popUpMenu(HWND window, std::span<const MenuItem> items, int screenX, int screenY) {
    if (QWidget* const widget = widgetOf(window)) {
        delete widget->findChild<QMenu*>(popUpName);
        auto* const menu = new QMenu(widget);
        menu->setObjectName(popUpName);
        fill(window, *menu, items);
        menu->popup({screenX, screenY});
    }
}

}
