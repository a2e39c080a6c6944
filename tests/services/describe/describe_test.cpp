// The describe dialog.
#include "services/describe/describe.h"
#include "services/devdb/unitrecs.h"
#include "support/widgets.h"

namespace norvessa::test {
namespace {

// Opens the describe dialog for a segment, fills it in as a user would, presses OK and follows the
// result into the database. The change message that reaches the owner window carries the record
// with which the stored fields are then read back.
TEST_F(DesktopTest, DescribingASegmentStoresAndAnnouncesIt) {
    const tagNETADDR hub = address("10.0.1.1");
    Mailbox owner;
    const HWND dialog = vOpenDescDialog(owner.window, "GENERIC_SEGMENT_DESC", hub, "old");
    EXPECT_EQ(ui::findControl<QLineEdit>(dialog, DescribeReadCommunity)->echoMode(), QLineEdit::Password);
    type(dialog, DescribeName, "Second floor");
    type(dialog, DescribeReadCommunity, "floor2");
    ui::setItemText(dialog, DescribeTimeout, "9");
    // Stored after the dialog has opened, so an OK that wrote back everything the dialog had
    // loaded would lose the 15.
    ASSERT_TRUE(vSetDevAttr(DevDb(), findOrAddDevice(DevDb(), hub), DA_POLLINTERVAL, 15));
    click(dialog, ui::IDOK);

    const auto change = owner.await(WM_QNDX_DB_CHANGE);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->wParam, KindSegment);
    std::string name, community;
    EXPECT_TRUE(bGetDescField(DevDb(), change->lParam, DA_NAME, name));
    EXPECT_TRUE(bGetDescField(DevDb(), change->lParam, DA_RDCOMMUNITY, community));
    EXPECT_EQ(name + "/" + community, "Second floor/floor2");
    EXPECT_EQ(vGetTimeout(hub), 9);
    EXPECT_EQ(vGetPollInterval(DevDb(), hub), 15) << "stored by another program while the dialog was open";
    EXPECT_EQ(vGetDevName(hub), "") << "the hub keeps its own name";
    EXPECT_FALSE(isWindow(dialog));
}

}
}
