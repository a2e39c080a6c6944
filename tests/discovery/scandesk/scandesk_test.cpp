// SCANDESK with the shipped settings, and BINDSCAN as a command of its own.
#include "companions/scandesk/scandesk.h"
#include "discovery/bindscan/bindscan.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/shipped.h"
#include "services/devdb/unitrecs.h"
#include "support/process.h"
#include "support/widgets.h"

namespace norvessa::test {
namespace {

using namespace companions;
using namespace testing;

class Scandesk : public DesktopTest {
protected:
    Scandesk() {
        registerProgram(bindscan::bindscanProgram());
        registerProgram(scandeskProgram());
        EXPECT_TRUE(replaceFile("netware.txt", shippedFile("sample/netware.txt")));
        winExec("scandesk");
        window = findWindowByTitle("DiscoveryClient");
    }

    /// Presses Start and gives the status line that it ends with.
    std::string discover() const {
        click(window, ScandeskStart);
        EXPECT_TRUE(pumpUntil([this] { return ui::isItemEnabled(window, ScandeskStart); }, 10min));
        return ui::itemText(window, ScandeskStatus);
    }

    static std::map<std::string, std::string> stored() {
        const DevDb db;
        std::map<std::string, std::string> devices;
        tagNETADDR address;
        for (DEVRECID record = lNextDevRec(db, address, true); record != 0;
             record = lNextDevRec(db, address, false)) {
            std::string name, type;
            vGetDevAttr(db, record, DA_NAME, name);
            vGetDevAttr(db, record, DA_CLASS, type);
            devices[address.text()] = type + " " + name;
        }
        return devices;
    }

    HWND window = 0;
};

TEST_F(Scandesk, StoresWhatBindscanAloneLogs) {
    {
        const DevDb db;
        ASSERT_TRUE(vSetDevAttr(db, findOrAddDevice(db, address("A001:0A3C7E00A102")), DA_NAME, "Mine"));
    }
    EXPECT_EQ(discover(), "Completed Discovering Using IPX Server: 16 found.");
    EXPECT_EQ(ui::listCount(window, ScandeskList), 16);
    EXPECT_THAT(stored(), SizeIs(16));
    EXPECT_THAT(
        stored(),
        IsSupersetOf({Pair("0000A003:00001B100003", "NWSERVER WAREHOUSE"),
                      Pair("0000A002:000000000000", "LEVRAY "), Pair("0000A003:0A3C7E00A301", "HUB HUB-DOCK"),
                      Pair("0000A001:0A3C7E00A102", "HUB Mine"), Pair("0000A003:0020AF110004", "UNKNOWN ")}));
    EXPECT_FALSE(fileExists("disc1.tmp"));

    ASSERT_TRUE(replaceFile("all.ini",
                            "[IPXDiscoveryList]\nIPXTopology=1\nDetMediaType=1\nDevicesForMediaType=1\n"
                            "TotalIPXSubnets=3\nIPXSubnet1=A001:0\nIPXSubnet2=A002:0\nIPXSubnet3=A003:0\n"));
    const TaskId alone = winExec("bindscan -fall.ini -g0");
    ASSERT_TRUE(waitUntil([=] { return !isTask(alone); }, 10min));
    for (const auto& [address, description] : stored())
        EXPECT_THAT(readFile("bindscan.log").value_or(""), HasSubstr("NetAddr:" + address));
}

TEST_F(Scandesk, SaysWhyNothingIsFound) {
    setSetting(coreIni, "Command Line", "IPXCommand", "bindscan -g%d");
    EXPECT_EQ(discover(), "Spawn Command Line Failed");
    for (const auto& [network, reason] : {std::pair{"server A 1:1 default down\n", "no default server is up"},
                                          {"server A 1:1\nobject zz B\n", "Line 2 of netware.txt"}}) {
        ASSERT_TRUE(replaceFile("netware.txt", network));
        EXPECT_THAT(discover(), HasSubstr(reason));
    }
    removeFile("netware.txt");
    EXPECT_THAT(discover(), HasSubstr("There is no NetWare server: netware.txt is missing"));
}

TEST_F(Scandesk, EitherProgramNoticesTheOthersEnd) {
    click(window, ScandeskStart);
    postMessage(findWindowByTitle("IPX Server"), WM_CLOSE);
    runFor(2s);
    EXPECT_EQ(ui::itemText(window, ScandeskStatus), "BINDSCAN ended before its run was complete.");

    click(window, ScandeskStart);
    postMessage(window, WM_CLOSE);
    settle();
    EXPECT_EQ(findTask("bindscan"), 0);
    EXPECT_FALSE(fileExists("disc1.tmp"));
}

TEST_F(Scandesk, ABusyDatabaseIsTriedAgainButNotForEver) {
    std::optional<DevDb> busy(std::in_place, DevDb::Update);
    EXPECT_THAT(discover(), StartsWith("The device database cannot be written: "));
    runFor(10s);
    EXPECT_EQ(findTask("bindscan"), 0);

    click(window, ScandeskStart);
    runFor(8s);
    busy.reset();
    EXPECT_TRUE(pumpUntil([this] { return ui::isItemEnabled(window, ScandeskStart); }, 10min));
    EXPECT_THAT(stored(), SizeIs(16));
}

TEST_F(Scandesk, ClosesAtOnceWhileTheDatabaseIsBusy) {
    const DevDb busy(DevDb::Update);
    click(window, ScandeskStart);
    runFor(1s);
    postMessage(window, WM_CLOSE);
    settle();
    EXPECT_EQ(findTask("scandesk"), 0);
    runFor(10s);
    EXPECT_EQ(findTask("bindscan"), 0);
}

TEST(BindscanCommand, WritesItsLogAndExitsByItself) {
    const TemporaryFolder home;
    ASSERT_TRUE(replaceHostFile(home.path() / "netware.txt", shippedFile("sample/netware.txt")));
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}};
    EXPECT_EQ(run({suiteCommand("bindscan"), "-fipxscan.ini", "-g0"}, environment).status, 0);
    EXPECT_THAT(readHostFile(home.path() / "bindscan.log").value_or(""), HasSubstr("HUB-DOCK"));
    EXPECT_EQ(run({suiteCommand("bindscan"), "-g0"}, environment).status, 1);
}

}
}
