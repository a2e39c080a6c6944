// One operator's day on the sample network, from an empty database, on the virtual clock.
#include "companions/hostplatform/host_platform.h"
#include "companions/scandesk/scandesk.h"
#include "launcher/sample/sample.h"
#include "launcher/suite.h"
#include "mapview/segmap/frame.h"
#include "mapview/segmap/menus.h"
#include "mapview/segmap/numbers.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "polling/gridmon/gridmon.h"
#include "services/devdb/unitrecs.h"
#include "services/hostrecs/hostrecs.h"
#include "simnet/sample_network.h"
#include "support/widgets.h"
#include "ui/grid_view.h"

namespace norvessa::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Story : public DesktopTest {
protected:
    Story() {
        setenv("NORVESSA_DEBUG", "1", 1);
        launcher::registerSuite();
        EXPECT_TRUE(launcher::seedSampleSettings());
        setSetting(coreIni, "poller", "TraceLevel", "1");
        setSetting(coreIni, "OV HX", "HOSTLINK Log", "1");
        setSetting(coreIni, "Hub Discovery", "Log Data", "1");
        sample.emplace();
    }

    static void runToEnd(const std::string& commandLine) {
        const HINSTANCE task = winExec(commandLine);
        ASSERT_TRUE(started(task) && waitUntil([=] { return !isTask(task); }, 1h)) << commandLine;
    }

    static int devicesOf(AddrFamily family) {
        const DevDb db;
        int count = 0;
        tagNETADDR key;
        for (bool more = bFirstDevKey(db, key); more; more = bNextDevKey(db, key))
            count += key.family == family;
        return count;
    }

    static bool isOnScreen(std::string_view title) {
        return std::ranges::any_of(enumWindows(), [&](HWND window) {
            return ui::visibleWidgetOf(window) && contains(windowTitle(window), title);
        });
    }

    static void turnAllPollingOn() {
        winExec("gridmon");
        const HWND dialog = findWindowByTitle("Poll List");
        QAbstractItemModel& rows = *ui::findControl<QTableView>(dialog, polling::PollGrid)->model();
        for (int row = 0; row < rows.rowCount(); ++row)
            rows.setData(rows.index(row, 2), Qt::Checked, Qt::CheckStateRole);
        click(dialog, polling::SaveButton);
        click(dialog, polling::CloseButton);
    }

    /// Everything that was printed, shown in a box, or written to a file that is not meant for communities.
    std::string everythingSaid() const {
        std::string said = console->output + console->errors + joinCommandLine(boxes->texts());
        for (const auto& entry : std::filesystem::directory_iterator(home.path()))
            if (const std::string name = toLower(entry.path().filename().native());
                !contains(name, ".db") && name != coreIni && name != "comstr.ini")
                said += readHostFile(entry.path()).value_or("");
        return said;
    }

    std::optional<simnet::SampleNetwork> sample;
};

TEST_F(Story, FromDiscoveryToAFailingBridge) {
    for (const char* line :
         {"norvessa", "hostlink", "netbootd", "host add 127.10.1.254 router", "host add 127.10.2.254 router"})
        ASSERT_TRUE(started(winExec(line)));
    runToEnd("arpsweep -g0");
    // Every hub answers what it is asked; the first of each flat network is its representative.
    const std::string sweepLog = readHostFile(home.path() / "arpsweep.log").value_or("");
    EXPECT_THAT(sweepLog, AllOf(HasSubstr("Device Addr:127.10.1.1, Make:QNDX, Device:3002 , BOX  , 0, 1 "),
                                HasSubstr("Device Addr:127.10.1.3, Make:QNDX, Device:3001 , BOX  , 1, 1 "),
                                HasSubstr("Device Addr:127.10.2.1, Make:QNDX, Device:3006 , BOX  , 0, 1 "),
                                HasSubstr("Device Addr:127.10.2.3, Make:QNDX, Device:3003 , BOX  , 1, 1 "),
                                Not(testing::ContainsRegex(", [23] \r"))));
    const auto representatives = readRepNmmList(DevDb()).value();
    ASSERT_EQ(representatives.size(), 2u);
    EXPECT_EQ(listHostObjects()->size(), 22u);

    turnAllPollingOn();
    EXPECT_THAT(readPollList(DevDb()).value(),
                testing::Each(testing::Truly([](const auto& row) { return row.polling; })));
    winExec("statmon");
    winExec("segmap -n" + std::ranges::min(representatives, {}, &tagREPNMMREC::address).address.text());
    runFor(2min);
    mapview::MapFrame& map = *mapview::mapOfWindow(findWindowByClass(mapview::frameClass));
    EXPECT_EQ(std::tuple(map.model.segments.size(), map.model.bridges.size(), map.model.switches.size()),
              std::tuple(6u, 5u, 2u));

    simnet::Device& bridge = sample->unreliableBridge();
    for (const bool silent : {true, false}) {
        bridge.setSilent(silent);
        runFor(3min);
        EXPECT_EQ(std::ranges::find(map.model.bridges, bridge.address, &mapview::MapObject::address)->red(),
                  silent);
    }

    map.selection = {mapview::ObjectClass::Segment, 0};
    postMessage(map.window, WM_COMMAND, mapview::CmdActivity);
    winExec("nodediag /RingProfile -n127.10.2.2");
    runFor(1min);
    EXPECT_TRUE(isOnScreen("Activity") && isOnScreen("Ring Profile"));

    const int before = devicesOf(FamilyIp);
    runToEnd("nodescan -g0 -log");
    EXPECT_EQ(devicesOf(FamilyIp) - before, 9);
    EXPECT_EQ(devicesOf(FamilyNone), 6) << "ring stations are known by their MAC addresses";
    winExec("scandesk");
    click(findWindowByTitle("DiscoveryClient"), companions::ScandeskStart);
    runFor(30min);
    EXPECT_EQ(devicesOf(FamilyIpx), 16) << "3 servers, 3 segments, 4 hubs, a print server and 5 more nodes";

    EXPECT_THAT(boxes->texts(), testing::IsEmpty());
    shutDownSuite();
    desktop.endTasks();
    EXPECT_THAT(everythingSaid(), AllOf(HasSubstr("Statmon starting"),
                                        Not(testing::ContainsRegex("tarmok|selvane|qxvet|did not end"))));
}

TEST_F(DesktopTest, EveryEntryOfTheHostPlatformsMenuDoesSomethingOnTheSample) {
    launcher::registerSuite();
    startTask("sample", [] { return launcher::sampleProgram().main({}); });
    runFor(20s);
    const HWND window = findWindowByClass(hostPlatformClass);
    ui::Grid& objects = *ui::gridOf(window, companions::HostObjectGrid);
    const auto ring = std::ranges::find(objects.rows(), "127.10.2.1",
                                        [](const ui::Grid::Row& row) { return row.cells.at(1); });
    ASSERT_NE(ring, objects.rows().end());
    objects.selectRow(static_cast<int>(ring - objects.rows().begin()) + 1);
    for (uint16_t item = companions::HostFirstTool; ui::isItemEnabled(window, item); ++item) {
        const std::vector<HWND> before = enumWindows();
        click(window, item);
        const bool running = contains(ui::itemText(window, companions::HostStatusLine), "already running");
        EXPECT_TRUE(running || enumWindows().back() != before.back()) << ui::itemText(window, item);
        runFor(3min);
    }
    EXPECT_THAT(boxes->texts(),
                ElementsAre(HasSubstr("Completed Downloading"), HasSubstr("Multiple Community"),
                            HasSubstr("Node Discovery Done")));
    EXPECT_THAT(console->output, HasSubstr("127.10.1.205 stops answering"));
}

/// Gives the command, and closes the windows that it has opened; returns how many those were.
int windowsOpenedBy(HWND map, uint16_t command) {
    const std::vector<HWND> before = enumWindows();
    postMessage(map, WM_COMMAND, command);
    sleepFor(25s);
    int opened = 0;
    for (const HWND window : enumWindows())
        if (std::ranges::count(before, window) == 0 && ui::visibleWidgetOf(window)) {
            sendMessage(window, WM_CLOSE);
            ++opened;
        }
    return opened;
}

TEST_F(DesktopTest, EveryEntryOfAnObjectsMenuOpensAWindowOnTheSampleOrSaysWhyNot) {
    using enum mapview::ObjectClass;
    launcher::registerSuite();
    startTask("sample", [] { return launcher::sampleProgram().main({}); });
    winExec("segmap -n127.10.2.1");
    runFor(20s);
    for (const char* title : {"Flat Network View - Head Office", "Flat Network View - Plant"}) {
        mapview::MapFrame* const map = mapview::mapOfWindow(findWindowByTitle(title));
        ASSERT_TRUE(map) << title;
        for (const auto kind : {Segment, Bridge, Switch}) {
            map->selection = {kind, 0};
            for (const ui::MenuItem& item : objectMenu(*map->program.menus, *map))
                if (item.command != 0 && windowsOpenedBy(map->window, item.command) == 0) {
                    EXPECT_THAT(boxes->texts(), ElementsAre(HasSubstr("a tool of your own"))) << item.text;
                    boxes->shown.clear();
                }
        }
    }
}

}
}
