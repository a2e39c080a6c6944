// SHEETD as a client and an operator see it.
#include "platform/files.h"
#include "platform/ini.h"
#include "popups/sheetd/sheetd.h"
#include "shared/sheet_service.h"
#include "support/process.h"
#include "support/widgets.h"
#include "ui/grid_view.h"

#include <QHeaderView>

namespace norvessa::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Sheetd : public DesktopTest {
protected:
    Sheetd() {
        registerProgram(sheetd::sheetdProgram());
        winExec("sheetd");
    }

    LRESULT ask(tagSHEETREQUEST request) {
        answer = request;
        return sendMessage(findWindowByTitle(sheetServerTitle), WM_SSPP_SERVICE, 0, toLParam(&answer));
    }
    LRESULT create(uint32_t flags = SheetSelectRows, const char* titles = "Name\tLoad\tFrames") {
        return ask({SheetCreate,
                    0,
                    client.window,
                    40,
                    30,
                    400,
                    200,
                    flags,
                    0,
                    titles,
                    "b\tc\ta",
                    "one\t7.5\t9\ntwo\t250\t10\nthree\t0.25\t4294967295\n",
                    {0, 0, CellPercentage, CellCounter}});
    }
    std::string saved() {
        return ask({.kind = SheetSave, .slot = 1, .text1 = "C:\\sheet.txt"}) == 1
                   ? readTextFile("C:\\sheet.txt").value()
                   : "failed";
    }
    std::vector<int> selection() {
        ask({.kind = SheetGetSelection, .slot = 1, .columns = {9, 9, 9, 9}});
        return {answer.columns[0], answer.columns[1], answer.columns[2], answer.columns[3]};
    }

    static HWND popup() { return findWindowByClass(sheetd::sheetWindowClass); }
    static QTableView& table() { return *ui::findControl<QTableView>(popup(), sheetd::sheetControl); }
    /// Row 0 and column 0 are the titles.
    static void clickCell(int row, int column, Qt::MouseButton button, bool twice = false) {
        QWidget* const part = row == 0 && column == 0 ? table().findChild<QAbstractButton*>()
                              : row == 0              ? table().horizontalHeader()->viewport()
                              : column == 0           ? table().verticalHeader()->viewport()
                                                      : table().viewport();
        const QPoint point(column > 0 ? table().columnViewportPosition(column - 1) + 9 : 5,
                           row > 0 ? table().rowViewportPosition(row - 1) + 9 : 5);
        twice ? QTest::mouseDClick(part, button, {}, point) : QTest::mouseClick(part, button, {}, point);
        settle();
    }

    Mailbox client;
    tagSHEETREQUEST answer;
};

TEST_F(Sheetd, FillsSortsAndSaves) {
    ASSERT_EQ(create(), 1);
    clickCell(1, 3, Qt::LeftButton, true);
    EXPECT_EQ(saved(), "\tName\tLoad\tFrames\t\nb\tone\t7.500\t9\t1\nc\ttwo\t100.000\t10\t2\na\tthree\t0."
                       "250\t4294967295\t3\n");
    clickCell(0, 0, Qt::LeftButton, true);
    EXPECT_THAT(saved(), testing::ContainsRegex("three.*one.*two"));
    clickCell(0, 3, Qt::LeftButton, true);
    EXPECT_EQ(ask({.kind = SheetAppend, .slot = 1, .text3 = "four\t1\t11\tsurplus"}), 1);
    EXPECT_THAT(saved(), testing::ContainsRegex("three.*two.*one.*\n\tfour\t1.000\t11\t4\n"));
    EXPECT_EQ(ask({.kind = SheetRewrite,
                   .slot = 1,
                   .text2 = "v\tw\tx\ty\tz",
                   .text3 = "p\t1\t3\nq\t1\t20\nr\ns\t1\t-4\nt\t1\t100"}),
              1);
    EXPECT_EQ(saved(), "\tName\tLoad\tFrames\t\nz\tt\t1.000\t100\t5\nw\tq\t1.000\t20\t2\nv\tp\t1."
                       "000\t3\t1\ny\ts\t1.000\t0\t4\nx\tr\t\t\t3\n");
    settle();
    EXPECT_EQ(table().model()->index(0, 0).data().toString(), "t");
}

TEST_F(Sheetd, TheSelectionIsReportedByKeyAndARightClickByPosition) {
    create();
    clickCell(0, 3, Qt::LeftButton, true);
    clickCell(1, 1, Qt::LeftButton);
    EXPECT_THAT(selection(), ElementsAre(3, 0, 0, 0));
    clickCell(0, 2, Qt::LeftButton, true);
    client.received.clear();
    clickCell(2, 0, Qt::RightButton);
    clickCell(3, 1, Qt::RightButton);
    EXPECT_FALSE(client.await(WM_SSPP_SERVICE, 1ms)) << "neither an unselected row nor a data cell";
    clickCell(3, 0, Qt::RightButton);
    EXPECT_EQ(client.await(WM_SSPP_SERVICE, 1ms).value().lParam, 3);
    clickCell(0, 1, Qt::LeftButton, true);
    EXPECT_THAT(selection(), ElementsAre(3, 0, 0, 0)) << "the selection follows its row";
}

TEST_F(Sheetd, FlagsLeaveOutTitlesKeysAndColumns) {
    const std::tuple<uint32_t, const char*, std::string> cases[] = {
        {SheetNoRowTitles | SheetUnsorted, "Name", "Name\none\ntwo\nthree\n"},
        {SheetTwoColumns | SheetNoRowTitles, "unused", "one\t7.5\ntwo\t250\nthree\t0.25\n"},
        {SheetUnsorted, nullptr, "b\tone\t7.500\t9\nc\ttwo\t100.000\t10\na\tthree\t0.250\t4294967295\n"},
    };
    for (const auto& [flags, titles, text] : cases) {
        ASSERT_EQ(create(flags | SheetAllSelected | SheetSelectRows | SheetSelectOneRow, titles), 1);
        EXPECT_EQ(table().selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_THAT(selection(), ElementsAre(1, 2, 3, 0));
        clickCell(0, 1, Qt::LeftButton, true);
        EXPECT_EQ(saved(), text);
        EXPECT_EQ(ask({SheetDestroy, 1}), 1);
    }
}

TEST_F(Sheetd, MovesHidesAndMeasuresItsWindow) {
    create();
    const QWidget& widget = *ui::widgetOf(popup());
    EXPECT_EQ(ask({SheetMove, 1, 0, 5, 5, 0, 50}), 0);
    EXPECT_EQ(widget.geometry(), QRect(40, 30, 400, 200));
    ASSERT_EQ(ask({SheetGetSize, 1}), 1);
    const QSize size(answer.cx, answer.cy);
    EXPECT_EQ(ask({SheetResize, 1, 0, 60, 70, answer.cx, answer.cy}), 1);
    EXPECT_EQ(ask({SheetHide, 1}), 1);
    EXPECT_FALSE(widget.isVisible());
    EXPECT_EQ(ask({SheetShow, 1}), 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widget.size(), size);
    EXPECT_EQ(table().viewport()->size(),
              QSize(table().horizontalHeader()->length(), table().verticalHeader()->length()));
}

TEST_F(Sheetd, PrintsEveryRowUnderTheHeader) {
    create();
    std::string rows;
    for (int i = 0; i < 200; ++i)
        rows += "row" + std::to_string(i) + "\n";
    ask({.kind = SheetAppend, .slot = 1, .text3 = rows.c_str()});
    ASSERT_EQ(ask({.kind = SheetPrint, .slot = 1, .text1 = "Port counters"}), 1);
    const std::string text = run({"pdftotext", "-layout", hostPath("C:\\PRINTOUT.PDF"), "-"}).output;
    for (const char* part : {"Port counters", "Frames", "4294967295", "row199", "Page 3"})
        EXPECT_THAT(text, HasSubstr(part));
    setSetting(winIni, "windows", "device", "");
    EXPECT_EQ(ask({.kind = SheetPrint, .slot = 1, .text1 = "No printer"}), 0);
}

TEST_F(Sheetd, RefusesWhatItCannotDoAndCleansUp) {
    for (int slot = 1; slot <= 128; ++slot)
        ASSERT_EQ(create(), slot);
    EXPECT_EQ(create(), 0);
    for (const tagSHEETREQUEST& request : {tagSHEETREQUEST{SheetShow, 0},
                                           {SheetShow, 129},
                                           {14, 1},
                                           {SheetAppend, 1},
                                           {SheetSave, 1},
                                           {.kind = SheetSave, .slot = 1, .text1 = "C:\\no\\such\\folder"},
                                           {.kind = SheetPrint, .slot = 1, .text1 = ""}})
        EXPECT_EQ(ask(request), 0) << "kind " << +request.kind;

    QTest::keyClick(ui::widgetOf(popup()), Qt::Key_Escape);
    settle();
    EXPECT_EQ(create(), 0) << "a closed popup keeps its slot";
    EXPECT_EQ(ask({SheetGetSize, 1}), 0);
    const HWND second = popup();
    EXPECT_EQ(ask({SheetFreeSlot, 2}), 2);
    EXPECT_TRUE(isWindow(second));
    EXPECT_EQ(ask({SheetCreate}), 0) << "it has no owner";
    EXPECT_EQ(create(), 2);

    postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN);
    settle();
    EXPECT_EQ(popup(), 0);
    EXPECT_EQ(findTask("sheetd"), 0);
}

}
}
