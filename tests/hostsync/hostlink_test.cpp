// HOSTLINK and the host platform on the virtual clock.
#include "companions/hostplatform/host_platform.h"
#include "companions/watchdog/watchdog.h"
#include "hostsync/hostlink.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "services/factsht/factsht.h"
#include "services/hostrecs/hostrecs.h"
#include "simnet/agents.h"
#include "support/databases.h"
#include "support/widgets.h"
#include "translator/translator.h"
#include "ui/grid.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

using namespace hostsync;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::string_view advancedHub = "sysObjectID=1.3.6.1.4.1.32473.3.1 kxAgentMibLevel=400";
constexpr std::string_view basicHub = "sysObjectID=1.3.6.1.4.1.32473.3.1 kxAgentMibLevel=399";

class Hostlink : public DesktopTest {
protected:
    Hostlink() {
        registerTranslatorModules();
        for (const Program& program : {hostlinkProgram(), companions::watchdogProgram(),
                                       companions::hostCommandProgram(), companions::hostWindowProgram()})
            registerProgram(program);
    }

    static void start() {
        winExec("hostlink");
        runFor(1s);
    }
    static void host(const std::string& words) {
        winExec("host " + words);
        runFor(20s);
    }
    void addBox(const std::string& text, std::string_view objects) {
        agents.add(address(text), objects);
        host("add " + text + " box");
    }
    template <class Row>
    static std::vector<std::string> addressesOf(const std::optional<std::vector<Row>>& rows) {
        std::vector<std::string> texts;
        for (const Row& row : rows.value())
            texts.push_back(row.address.text());
        return texts;
    }
    static std::vector<std::string> polled() { return addressesOf(readPollList(DevDb())); }
    static std::vector<std::string> representatives() { return addressesOf(readRepNmmList(DevDb())); }
    static HWND dialog() { return findWindowByTitle(selectionDialogTitle); }

    simnet::Agents agents;
};

TEST_F(Hostlink, ABoxIsIdentifiedByItsAnswers) {
    const std::pair<std::string_view, bool> cases[] = {
        {advancedHub, true},
        {basicHub, false},
        {"sysObjectID=1.3.9", false},
        {"", false},
        {"sysObjectID=1.3.6.1.4.1.32473.3.12", true},
        {"sysObjectID=1.3.6.1.4.1.32473.3.17 zvEnNodeInactInterval=5", true},
        {"sysObjectID=1.3.6.1.4.1.32473.3.17", false},
    };
    setSetting(coreIni, "OV HX", "HOSTLINK Log", "1");
    start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The network's search stops at its first two addresses, so the device's own answers decide.
        for (const int host : {1, 2})
            findOrAddDevice(DevDb(), address(fmt::format("10.0.{}.{}", i, host)));
        const std::string box = fmt::format("10.0.{}.9", i);
        addBox(box, cases[i].first);
        EXPECT_EQ(lGetRepNmmRecByNetAddr(DevDb(), address(box)) != 0, cases[i].second) << i;
        EXPECT_EQ(lGetPollRecByNetAddr(DevDb(), 0, address(box)) != 0, !cases[i].second) << i;
    }
    EXPECT_THAT(*readFile("hostlink.log"),
                AllOf(HasSubstr("XLTR Resp. For:10.0.0.9. Ret.Code:1, Data:400, Size:1"),
                      HasSubstr("For:10.0.0.1. Ret.Code:1102"), Not(HasSubstr("tarmok"))));
}

TEST_F(Hostlink, ALogThatCannotBeWrittenFailsTheRun) {
    setSetting(coreIni, "OV HX", "HOSTLINK Log", "1");
    std::filesystem::create_directory(home.path() / "hostlink.log");
    addBox("10.0.1.1", advancedHub);
    start();
    const TaskId task = findTask("hostlink");
    int status = -1;
    ASSERT_TRUE(onTaskEnd(task, [&](int exit) { status = exit; }));
    EXPECT_THAT(representatives(), ElementsAre("10.0.1.1")) << "the run goes on without its log";
    for (const HWND window : enumWindows())
        if (windowTask(window) == task)
            postMessage(window, WM_CLOSE);
    runFor(5s);
    EXPECT_EQ(status, 1);
}

TEST_F(Hostlink, APeerTakesOverFromARemovedRepresentative) {
    addBox("10.0.1.1", advancedHub); // Before HOSTLINK runs.
    start();
    addBox("10.0.1.2", advancedHub);
    EXPECT_THAT(representatives(), ElementsAre("10.0.1.1"));
    runFor(2min);
    host("remove 10.0.1.1");
    EXPECT_THAT(representatives(), ElementsAre("10.0.1.2"));
    tagHXQUEUEREC request;
    EXPECT_TRUE(HostDb().bReadHostQueue(address("10.0.1.0"), request) &&
                request.representative == address("10.0.1.2"));
    host("remove 10.0.1.2");
    EXPECT_THAT(representatives(), IsEmpty());
    EXPECT_THAT(addressesOf(listHostObjects()), IsEmpty());
}

TEST_F(Hostlink, ALateAnswerDoesNotBringARemovedObjectBack) {
    agents.add(address("10.0.1.1"), advancedHub).intercept = [](const SnmpMessage& request, SnmpMessage&) {
        if (startsWith(request.bindings[0].name, simnet::oidOf("kxAgentMibLevel")))
            std::ignore = removeHostObject(address("10.0.1.1"));
        return true;
    };
    start();
    ASSERT_TRUE(started(winExec("host add 10.0.1.1 box")));
    addBox("10.0.1.2", basicHub);
    EXPECT_THAT(representatives(), IsEmpty());
    EXPECT_THAT(addressesOf(listHostObjects()), ElementsAre("10.0.1.2"));
}

TEST_F(Hostlink, BridgesAreAnnouncedOnceTheTablesAreReadyAndAppliedOnlyOnce) {
    Mailbox listener;
    host("add 10.0.1.1 bridge early");
    start();
    host("add 10.0.1.2 switch");
    host("add 10.0.1.3 bridge late");
    const MSG change = listener.await(WM_QNDX_DB_CHANGE).value();
    EXPECT_EQ(std::pair(change.wParam, DESCRECID(change.lParam)),
              std::pair(WPARAM{KindBridge}, lFindDescRec(DevDb(), address("10.0.1.3"))));
    EXPECT_FALSE(listener.await(WM_QNDX_DB_CHANGE));

    const tagPOLLREQ first{address("10.0.1.1")};
    ASSERT_TRUE(bPutPollRequests(DevDb(), 0, DBCHG_POLLON, {&first, 1}));
    sendMessage(findWindowByClass(mainWindowClass), WM_CLOSE);
    settle();
    EXPECT_EQ(findTask("watchdog"), 0);
    start();
    EXPECT_TRUE(readPollList(DevDb())->front().polling) << "a restart leaves the operator's choice alone";
}

TEST_F(Hostlink, TheSuitesDevicesReachThePlatformFiftyRequestsAtATime) {
    setSetting(coreIni, "OV HX", "MaxOutstandingPDUs", "2");
    int outstanding = 0, most = 0;
    net->tap = [&](const auto& packet) {
        return most = std::max(most, outstanding += packet.to.port == SnmpPort ? 1 : -1), true;
    };
    for (int i = 1; i <= 120; ++i)
        setObjectName(DevDb(), agents.add(address(fmt::format("10.0.1.{}", i)), "sysObjectID=1.3.9").address,
                      KindBox, fmt::format("hub{}", i));
    start();
    runFor(35s);
    EXPECT_EQ(listHostObjects()->size(), 50u);
    runFor(1min);
    EXPECT_EQ(most, 2);
    ASSERT_TRUE(vDeleteDevByNetAddr(DevDb(), address("10.0.1.1")));
    runFor(30s);
    host("list");
    EXPECT_THAT(console->output, AllOf(testing::ContainsRegex("10.0.1.120 +UNKNOWN +hub120 +1.3.9\n"),
                                       Not(HasSubstr("hub1 "))));
}

TEST_F(Hostlink, ChangesThatOneSideCouldNotStoreAreOfferedAgain) {
    start();
    runFor(35s);
    for (int i = 1; i <= 3; ++i)
        setObjectName(DevDb(), address(fmt::format("10.0.1.{}", i)), KindBox, fmt::format("hub{}", i));
    {
        const HeldDatabase writer("host.db");
        ASSERT_TRUE(writer.held());
        runFor(35s);
        EXPECT_THAT(boxes->texts(), Not(IsEmpty()));
    }
    runFor(35s);
    EXPECT_THAT(addressesOf(listHostObjects()), ElementsAre("10.0.1.1", "10.0.1.2", "10.0.1.3"));

    // The platform's own change is read again once the suite can store it.
    boxes->shown.clear();
    {
        const DevDb suite(DevDb::Update); // Held by this task, so HOSTLINK's lock waits and fails.
        host("add 10.0.2.1 bridge west");
        EXPECT_THAT(boxes->texts(), Not(IsEmpty()));
    }
    runFor(35s);
    EXPECT_THAT(polled(), ElementsAre("10.0.2.1"));
    EXPECT_EQ(vGetDevName(address("10.0.2.1")), "west");
}

TEST_F(Hostlink, AnIdentificationThatThePlatformCouldNotStoreIsStoredLater) {
    std::optional<HeldDatabase> writer;
    agents.add(address("10.0.1.1"), advancedHub).intercept = [&](const SnmpMessage& request, SnmpMessage&) {
        if (startsWith(request.bindings[0].name, simnet::oidOf("kxAgentMibLevel")) && !writer)
            writer.emplace("host.db");
        return true;
    };
    start();
    host("add 10.0.1.1 box");
    ASSERT_TRUE(writer && writer->held());
    writer.reset();
    runFor(2min);
    tagHXOBJECTREC object;
    ASSERT_TRUE(HostDb().bReadHostObject(address("10.0.1.1"), object));
    EXPECT_EQ(object.agentFlag, AgentAdvanced);
    EXPECT_THAT(representatives(), ElementsAre("10.0.1.1"));
}

class Selection : public Hostlink {
protected:
    void SetUp() override {
        start();
        for (const char* box : {"10.0.1.1", "10.0.1.2", "10.0.2.1"})
            addBox(box, basicHub);
        ASSERT_THAT(ui::listItems(dialog(), NetworkList),
                    ElementsAre("10.0.1.0, Name:Net 10.0.1.0", "10.0.2.0, Name:Net 10.0.2.0"));
    }

    static void describe(const std::string& nmm, const std::string& community) {
        click(dialog(), DescribeButton);
        const HWND form = findWindowByClass("Form");
        type(form, FactshtAddress, nmm);
        type(form, FactshtCommunity, community);
        click(form, ui::IDOK);
        runFor(1s);
    }
};

TEST_F(Selection, DescribeNamesTheRepresentative) {
    describe("10.0.2.1", "tarmok");
    EXPECT_THAT(boxes->texts(), ElementsAre(HasSubstr("(HX-012) 10.0.2.1 Could not Be Identified")));
    agents.add(address("10.0.2.7"), advancedHub).readCommunity = "own";
    describe("10.0.2.7", "own");
    EXPECT_THAT(representatives(), ElementsAre("10.0.2.7"));
    EXPECT_EQ(ui::listCount(dialog(), NetworkList), 1);
    click(dialog(), CancelButton);
    addBox("10.0.3.1", basicHub);
    EXPECT_EQ(dialog(), 0) << "it does not come back";
}

TEST_F(Selection, TheDialogMayGoWhileANetworkIsBeingDescribed) {
    click(dialog(), DescribeButton);
    ASSERT_NE(findWindowByClass("Form"), 0);
    addBox("10.0.1.9", advancedHub);
    addBox("10.0.2.9", advancedHub);
    EXPECT_THAT(representatives(), ElementsAre("10.0.1.9", "10.0.2.9"));
    EXPECT_EQ(dialog() + findWindowByClass("Form"), 0);
}

TEST_F(Selection, TheBackgroundSearchGoesPastTheFirstCandidates) {
    postBlock(findWindowByClass(mainWindowClass), WM_QNDX_DB_CANCEL, 0,
              GlobalBlock::copyOf(bytesOf(address("10.0.2.0"))).release());
    settle();
    EXPECT_EQ(ui::listCount(dialog(), NetworkList), 1);
    findOrAddDevice(DevDb(), agents.add(address("10.0.1.200"), advancedHub).address);
    click(dialog(), BackgroundButton);
    runFor(5min);
    EXPECT_THAT(representatives(), ElementsAre("10.0.1.200"));
    EXPECT_EQ(dialog(), 0);
}

TEST_F(Hostlink, TwoThousandObjectsOnALossyNetworkSettle) {
    std::vector<tagHXOBJECTREC> objects(2000);
    for (int i = 0; tagHXOBJECTREC & object : objects) {
        object.address = agents
                             .add(address(fmt::format("10.1.{}.{}", i / 100, i % 100 + 1)),
                                  i % 10 ? basicHub : advancedHub)
                             .address;
        object.type = i % 7 ? "BOX" : "BRIDGE";
        object.name = fmt::format("object{}", i++);
    }
    net->conditions.loss = 0.1;
    start();
    ASSERT_EQ(addHostObjects(objects), "");
    runFor(10min);

    const DevDb db;
    EXPECT_EQ(listHostObjects()->size(), objects.size());
    EXPECT_EQ(representatives().size(), 20u);
    for (const tagHXOBJECTREC& object : objects) {
        tagHXOBJECTREC stored;
        uint16_t flag = 0;
        ASSERT_TRUE(HostDb().bReadHostObject(object.address, stored) &&
                    vGetDevAttr(db, lGetDevRecByNetAddr(db, object.address), DA_AGENTFLAG, flag));
        ASSERT_EQ(vGetDevName(object.address) + stored.name.str(), object.name.str() + object.name.str());
        ASSERT_EQ(flag, +stored.agentFlag) << object.address;
        ASSERT_TRUE(flag == AgentAdvanced || lGetPollRecByNetAddr(db, 0, object.address)) << object.address;
    }
    const auto written = [&] {
        return std::tuple(readFile("devices.db-wal"), readFile("host.db-wal"), net->datagramsSent);
    };
    const auto before = written();
    runFor(10min);
    EXPECT_TRUE(written() == before);
}

TEST_F(Hostlink, AMissingWatchdogClosesTheProgram) {
    // A desktop of its own, whose program table is empty.
    Desktop bare({home.path(), makeVirtualClock(1), std::make_unique<MemoryNetwork>()});
    registerTranslatorModules();
    setConsole(currentTask(), console);
    int status = 0;
    startTask("hostlink", [&] { return status = hostlinkProgram().main({}); });
    runFor(1s);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(console->errors, HasSubstr("(HX-022) WinExec Failed. File/Path Not Found. Error Code=2"));
}

TEST_F(Hostlink, ThePlatformsWindowAddsRemovesAndStartsPrograms) {
    using namespace companions;
    static std::string mapStartedWith;
    registerProgram(
        {"segmap", [](const Launch& launch) { return mapStartedWith = launch.commandLine(), 0; }});
    ASSERT_TRUE(bPutRepNmm(DevDb(), 0, DBCHG_ADD, address("10.0.1.1")));
    winExec("norvessa");
    const HWND window = findWindowByClass(hostPlatformClass);
    click(window, HostAdd);
    const HWND form = findWindowByClass("Form");
    for (const char* text : {"nonsense", "10.0.1.5"}) {
        type(form, HostAddressField, text);
        click(form, ui::IDOK);
    }
    EXPECT_THAT(boxes->texts(), ElementsAre("Not added: that is no device's address."));
    ui::gridOf(window, HostObjectGrid)->selectRow(1);
    click(window, HostFirstTool);
    EXPECT_EQ(mapStartedWith, "-n10.0.1.1");
    start();
    runFor(20s);
    EXPECT_THAT(ui::gridOf(window, HostObjectGrid)->rows().at(0).cells, testing::Contains("ordinary"));
    boxes->answers = {BoxAnswer::Yes};
    click(window, HostRemove);
    EXPECT_THAT(ui::gridOf(window, HostObjectGrid)->rows(), IsEmpty());
}

}
}
