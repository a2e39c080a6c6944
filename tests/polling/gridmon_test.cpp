// The Poll List dialog and STATMON's menu.
#include "polling/polling_fixture.h"
#include "support/widgets.h"
#include "ui/grid_view.h"

namespace norvessa::test {
namespace {

using namespace polling;

// Rows count from 1 here and from 0 in the model. The click goes 10 pixels in from the cell's left
// edge, because a click in the middle could miss the check box.
void toggleRow(HWND dialog, int row) {
    auto* const grid = ui::findControl<QTableView>(dialog, PollGrid);
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, {cell.left() + 10, cell.center().y()});
}

TEST_F(Polling, UncheckingADeviceAndSavingStopsItsPolls) {
    const simnet::Device& kept = addPolled("10.0.1.1");
    const simnet::Device& unchecked = addPolled("10.0.1.2");
    represent("10.0.2.1");
    start();
    runFor(30s);
    click(findWindowByTitle("STATMON"), ModifyPollList);
    const HWND dialog = findWindowByTitle("Poll List");
    EXPECT_THAT(ui::gridOf(dialog, PollGrid)->rows().at(0).cells,
                testing::ElementsAre("", "10.0.2.1", "Topology"));
    for (const int row : {2, 2, 3})
        toggleRow(dialog, row);
    {
        // Holding the database for reading keeps the save from writing. The dialog must report
        // that and keep the edits, since the save after this block succeeds without toggling
        // anything again.
        const DevDb held(DevDb::Read);
        click(dialog, SaveButton);
        runFor(5s);
        EXPECT_THAT(boxes->texts(), testing::ElementsAre(testing::HasSubstr("could not be saved")));
    }
    click(dialog, SaveButton);
    click(dialog, CloseButton);
    EXPECT_EQ(findTask("gridmon"), 0);

    // Polls already under way get time to finish before the counts are taken.
    runFor(2s);
    const auto before = std::pair(kept.requestsSeen, unchecked.requestsSeen);
    runFor(1min);
    EXPECT_GT(kept.requestsSeen, before.first);
    EXPECT_EQ(unchecked.requestsSeen, before.second);
}

TEST_F(Polling, TheManualItemsTurnBothListsOffAndOn) {
    setSetting(coreIni, "poller", "ManualReset", "1");
    EXPECT_FALSE(isTask(winExec("gridmon"))) << "with no rows it ends at once";
    addPolled("10.0.1.1");
    represent("10.0.2.1");
    start();
    for (const bool on : {false, true}) {
        click(findWindowByTitle("STATMON"), on ? TurnPollListOn : TurnPollListOff);
        // No time is run after the click, so both lists must be written by the time it returns.
        EXPECT_EQ(readPollList(DevDb())->at(0).polling, on);
        EXPECT_EQ(readRepNmmList(DevDb())->at(0).polling, on);
    }
}

}
}
