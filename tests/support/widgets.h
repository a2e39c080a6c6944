// Working a window's widgets as an operator would, by control number. Link nv_ui and Qt6::Test.
#pragma once

#include "support/fixture.h"
#include "ui/view.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace norvessa::test {

/// Presses a button or chooses a menu item, which must be enabled, and lets the program react.
inline void click(HWND window, uint16_t id) {
    if (auto* const frame = dynamic_cast<ui::Frame*>(ui::widgetOf(window)))
        frame->beforeMenuOpens();
    ASSERT_TRUE(ui::isItemEnabled(window, id)) << "control " << id << " is missing or disabled";
    if (auto* const button = ui::findControl<QAbstractButton>(window, id))
        button->click();
    else
        ui::findControl<QAction>(window, id)->trigger();
    DesktopTest::settle();
}

/// Replaces the text of a line edit key by key.
inline void type(HWND window, uint16_t id, std::string_view text) {
    auto* const edit = ui::findControl<QLineEdit>(window, id);
    ASSERT_NE(edit, nullptr) << "no line edit " << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, ui::toQt(text));
    DesktopTest::settle();
}

}
