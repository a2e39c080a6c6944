// STATMON's window.
#include "polling/statmon/statmon_view.h"

#include "polling/statmon/statmon.h"
#include "ui/view.h"

#include <QLabel>

namespace norvessa::polling {

// Gives the window a centred summary label, whose text is replaced later through its id, and a
// menu that is cut short unless the manual items are wanted.
void attachStatmonView(HWND window, bool withManualItems) {
    constexpr ui::MenuItem menu[] = {{0, 0, "&Control"},
                                     {1, ModifyPollList, "&Modify Poll List..."},
                                     {1},
                                     {1, TurnPollListOn, "Turn Poll List O&n"},
                                     {1, TurnPollListOff, "Turn Poll List O&ff"}};
    constexpr size_t itemsAlwaysThere = 2;
    auto& frame = ui::attach<ui::Frame>(window);
    auto* const summary = frame.make<QLabel>(summaryLabel, "The poll lists have not been read yet.");
    summary->setAlignment(Qt::AlignCenter);
    frame.setCentralWidget(summary);
    frame.resize(360, 110);
    // Takes the front of the menu: 2 entries without the manual items, otherwise all 5. Entries
    // that must always appear have to stay first.
    ui::setMenu(window, std::span(menu).first(withManualItems ? std::size(menu) : itemsAlwaysThere));
}

}
