// The objects' menus, and the tools that they start.
#include "map_test.h"
#include "mapview/segmap/tool_line.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "services/devdb/unitrecs.h"

#include <QMenu>

namespace norvessa::test {
namespace {

// Records the command lines with which the map starts its tools and compares them with what
// templates, settings and the chosen object should give. Two registered programs do nothing but
// add their command line to a record shared by the whole desktop; taking the record empties it, so
// a check sees just what was started since the one before. A menu has to be opened on an object
// before a command is clicked, because the command then works on that object. The later tests use
// the plain map fixture for popups and for the choice of an agent.
struct Started {
    std::vector<std::string> lines;
};

struct MapTools : MapTest {
    MapTools() {
        for (const std::string_view name : {"tool", "nodediag"})
            registerProgram({name, [](const Launch& launch) {
                                 desktopState<Started>().lines.push_back(launch.commandLine());
                                 return 0;
                             }});
    }
    static std::vector<std::string> takeStarted() { return std::exchange(desktopState<Started>().lines, {}); }
    static void setTemplate(std::string_view key, std::string_view form) {
        setSetting(coreIni, "Command Line", key, form);
    }

    /// The top of the object's menu, with what is greyed in brackets.
    std::string menuOf(std::string_view object) const {
        openMenuOf(object);
        QString texts;
        // The popup must already be open: findChild gives null for a name it does not find.
        for (const QAction* const action : ui::widgetOf(window)->findChild<QMenu*>("popup")->actions())
            texts += QString(action->isEnabled() ? "%1 " : "[%1] ").arg(action->text());
        return texts.trimmed().toStdString();
    }
};

TEST_F(MapTools, TemplatesAreExpandedAndNoValueAddsAnArgument) {
    const tagNETADDR hub = address("127.0.1.5");
    // The quote, the space and the % sign would break the value into further arguments or expand
    // it again if it were pasted in as it is.
    vSetDevAttr(DevDb(), lGetDevRecByNetAddr(DevDb(), hub), DA_RDCOMMUNITY, "a\" -wx %n");
    // 77 comes out as 4d through %x, and 70000 does not fit in 16 bits, so %ld has to carry the
    // full value.
    const ToolValues ring{77, 3, 7, hub, 16, 70000, {2, 3}};
    const char* const all = "t -n%s -c%x -p -q -q%d ~n ~y -s%s -I%s -l%ld -x%d -j%s -d%d -t%s -w%s";
    EXPECT_EQ(joinCommandLine(*expandToolTemplate(all, ring)),
              "t -n127.0.1.5 -c4d -q 127.0.1.5 ~y -s2 -I3 -l70000 -x16 -jtokenring -d7 -t5 -wselvane");
    // With only the first value given, -n, -l, -x, -d, -t, -w and ~n vanish whole instead of
    // leaving an empty option. The slot and port print as 0, and -j stays without a value.
    EXPECT_EQ(joinCommandLine(*expandToolTemplate(all, {77})), "t -c4d -q ~y -s0 -I0 -j");
    // The community stays one argument, its own %n is left alone, and the second %s of the same
    // word remains as text.
    EXPECT_THAT(*expandToolTemplate("t -r\"%s\"%s", ring), ElementsAre("t", "-ra\" -wx %n%s"));
    EXPECT_FALSE(expandToolTemplate("t -n%78s", ring));
    // The template has 228 characters, but its four fields are padded to 76 each, which makes 200
    // + 4 * 79 = 516. The length has to be checked on the result too.
    EXPECT_FALSE(expandToolTemplate(std::string(200, 't') + " -n%76s -n%76s -n%76s -n%76s", ring));
    EXPECT_FALSE(expandToolTemplate(std::string(256, 't'), ring));
}

TEST_F(MapTools, EachObjectHasItsMenuWithTheConfiguredToolsGreyedWhileItIsDown) {
    setSetting(segmapIni, "&Applications", "Empty", "");
    setSetting(segmapIni, "&Applications", "Both", "For &Both");
    setTemplate("Both", "tool ~n -d%d");
    openMap();
    EXPECT_EQ(menuOf("127.0.1.251"), "&Fault &Configuration &Views");
    EXPECT_EQ(menuOf("127.0.1.5"), "&Fault &Configuration &Performance &Views &Tools &Applications");
    EXPECT_FALSE(isCommandEnabled(map(), CmdSenders)) << "a ring without a matrix agent";
    click(window, CmdIsolating);
    // The same tool has a different command number for each kind of object: 3 past the first for
    // this ring, and 5 past it for the bridge below.
    click(window, FirstConfiguredCommand + 3);
    EXPECT_EQ(menuOf("127.0.1.205"), "&Describe... &Identify... &Applications");
    click(window, FirstConfiguredCommand + 5);
    EXPECT_THAT(takeStarted(), ElementsAre("/IsoDiagnostic -n127.0.1.5", "127.0.1.5 -d7", "127.0.1.205 -d4"));

    // The status is set directly, so no polling is needed. Describing a bridge and configuring a
    // ring stay possible while the device is down.
    object("127.0.1.205").status = object("127.0.1.5").status = StatusTrapRed;
    EXPECT_EQ(menuOf("127.0.1.205"), "&Describe... [&Identify...] [&Applications]");
    EXPECT_EQ(menuOf("127.0.1.5"),
              "[&Fault] &Configuration [&Performance] [&Views] [&Tools] [&Applications]");
}

TEST_F(MapTools, AnOutsideToolShowsTheFailureBoxUntilItHasATemplate) {
    openMap();
    openMenuOf("127.0.1.251");
    click(window, CmdErrorLog);
    EXPECT_THAT(takeBoxes(), ElementsAre(testing::StartsWith("WinExec() failed. ErrCode = 2")));
    setTemplate("ERRORLOG", "tool -n%s");
    // The template is looked up at each start, so the new one works without opening the map or the
    // menu again.
    click(window, CmdErrorLog);
    EXPECT_THAT(takeStarted(), ElementsAre("-n127.0.1.251"));
}

TEST_F(MapTools, TheTrafficToolsUseTheMatrixIndexWhileCollectionIsOn) {
    for (const std::string key : {"MATRIXCTLON", "MATRIXCTLOFF", "SENDER"})
        setTemplate(key, "tool " + key + " ~n -l%ld");
    setSetting("rmon.ini", "MatrixControl", "127.0.1.1.Index", "12");
    openMap();
    openMenuOf("127.0.1.1");
    // The index 12 is passed only between switching collection on and off. Before and after that
    // the -l option is left out whole.
    for (const Command command :
         {CmdMatrixOff, CmdSenders, CmdMatrixOn, CmdSenders, CmdMatrixOff, CmdSenders})
        sendMessage(window, WM_COMMAND, command);
    EXPECT_THAT(takeStarted(),
                ElementsAre("SENDER 127.0.1.1", "MATRIXCTLON 127.0.1.1", "SENDER 127.0.1.1 -l12",
                            "MATRIXCTLOFF 127.0.1.1", "SENDER 127.0.1.1"));
    // The medium is set by hand, so both refusals can be had without networks of those kinds.
    map().media = 3;
    sendMessage(window, WM_COMMAND, CmdSenders);
    map().media = 4;
    sendMessage(window, WM_COMMAND, CmdMatrixOn);
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("re-invoke later"), HasSubstr("Cannot find RMON")));
}

TEST_F(MapTest, EveryPopupAndViewOfTheMenusOpensAndThePopupsGoWithTheMap) {
    const auto shown = [] {
        std::vector<std::string> titles;
        for (const HWND each : enumWindows())
            if (ui::visibleWidgetOf(each))
                titles.push_back(windowTitle(each));
        return titles;
    };
    openMap();
    const std::tuple<const char*, int, const char*> cases[] = {
        {"127.0.1.5", CmdStatus, "Status"},
        {"127.0.1.2", CmdDiagnostics, "Diagnostic"},
        {"127.0.1.2", CmdIdentify, "Identify"},
        {"127.0.1.201", CmdIdentify, "Identify"},
        {"127.0.1.2", CmdActivity, "Activity"},
        {"127.0.1.5", CmdRecorder, "Recorder"},
        {"127.0.1.2", CmdMacFrame, "MAC Frame"},
        {"127.0.1.251", CmdStatus, "Status"},
        {"127.0.1.251", CmdSwitchProfile, "Profile"},
        {"127.0.1.5", CmdNonIsolating, "Non-Isolating"},
        {"127.0.1.5", CmdRingProfile, "Ring Profile"},
        {"127.0.1.2", FirstConfiguredCommand, "Show Node"}};
    for (const auto& [device, command, title] : cases) {
        const size_t before = shown().size();
        openMenuOf(device);
        click(window, command);
        // The popup gets time to ask its device, so that a failure box would have appeared by the
        // next check.
        runFor(30s);
        EXPECT_THAT(takeBoxes(), IsEmpty()) << title;
        // Popups of earlier cases stay open, so the count grows by one with each case.
        EXPECT_EQ(shown().size(), before + 1) << title;
        EXPECT_THAT(shown().back(), HasSubstr(title));
    }
    close();
    // Of the twelve views opened above, nine go with the map.
    EXPECT_EQ(shown().size(), 3u) << "NODEDIAG's views are programs of their own";
}

TEST_F(MapTest, AnAgentIsPickedByItsClass) {
    // The representative, an advanced NMM, steps aside, so that a later advanced agent has to be found.
    vSetDevAttr(DevDb(), lGetDevRecByNetAddr(DevDb(), address("127.0.1.1")), DA_AGENTFLAG, AgentOrdinary);
    vSetDevAttr(DevDb(), lGetDevRecByNetAddr(DevDb(), address("127.0.1.4")), DA_AGENTFLAG, AgentAdvanced);
    const std::tuple<const char*, const char*, PickStatus, const char*> cases[] = {
        {"FindVorn", "127.0.1.2", PickFound, "127.0.1.2"},
        {"FindVorn", "127.0.1.201", PickFound, "127.0.1.4"},
        {"FindVorn", "127.0.1.99", PickUnverified, "127.0.1.99"},
        {"MACFrame", "127.0.1.2", PickNone, "127.0.1.2"}};
    for (const auto& [capability, asked, status, picked] : cases) {
        // The address is passed in and changed in place. It names another agent only when one was
        // found to take over; otherwise the asked address stays.
        tagNETADDR agent = address(asked);
        AgentNumbers numbers;
        EXPECT_EQ(iPickAgent(2, capability, agent, numbers), status) << asked;
        EXPECT_EQ(agent.text(), picked);
    }
}

}
}
