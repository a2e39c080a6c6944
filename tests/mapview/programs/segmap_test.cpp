// SEGMAP from its command line to the picture, on a simulated network.
#include "map_test.h"
#include "services/describe/describe.h"
#include "services/devdb/unitrecs.h"
#include "services/hostrecs/hostrecs.h"

#include <QScrollBar>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

// Drives the map program from outside: a command line opens a window, clicks, drags and typed
// names change it, and colours, places, pictures, message boxes and the list of polled devices
// show the result. A change to the simulated network is first published to the agents and reaches
// an open map only when it is validated or polled. Answers to question boxes have to be set before
// the step that asks, and taking the boxes empties their record for the next check. Objects are
// looked up by address, since a validation or a reopened map may replace them.
size_t polledDevices() {
    return readPollList(DevDb())->size();
}

TEST_F(MapTest, AnArrangedMapComesBackAsTheSamePicture) {
    const MapModel& model = openMap().model;
    EXPECT_EQ(std::tuple(model.segments.size(), model.bridges.size(), model.switches.size()),
              std::tuple(9u, 8u, 2u));
    EXPECT_EQ(windowTitle(window), "Flat Network View - 127.0.1.1");
    EXPECT_EQ(colourOf("127.0.1.205"), Qt::cyan);
    EXPECT_EQ(polledDevices(), 7u);

    const Point before = object("127.0.1.201").place;
    drag("127.0.1.201", {211, 13});
    EXPECT_EQ(object("127.0.1.201").place, (Point{before.x + 211, before.y + 13}));
    click(window, CmdIncludeAll);
    click(window, CmdLinkLabel);
    click(window, CmdSave);
    click(findWindowByTitle("Save Map File"), ui::IDOK);
    // The drag left its object selected, while the map that is opened again starts with no
    // selection, so the two pictures could differ by that alone.
    vClearSelection(map());
    const QImage saved = picture();
    close();
    EXPECT_EQ(findTask("segmap"), 0);
    // Closing the map takes its devices off the poll list, which held seven while it was open.
    EXPECT_EQ(polledDevices(), 0u);
    EXPECT_TRUE(fileExists("7F000101.PLM"));

    // With the representative silent, the second opening can get its picture only from the saved
    // file.
    agents[address("127.0.1.1")].setSilent(true);
    openMap();
    // The link labels have to be switched on again before the pictures can match.
    click(window, CmdLinkLabel);
    EXPECT_EQ(picture(), saved);
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

TEST_F(MapTest, ValidatingShowsWhatWentAndCameAndMovesNothing) {
    // A copy, not a reference: the validation changes the map's own model, and the old places are
    // needed for the comparison.
    const MapModel before = openMap().model;
    flat.removeBridge(address("127.0.1.205"));
    flat.add("bridge 127.0.1.209 127.0.1.2 127.0.1.6");
    flat.publish(agents);
    click(window, CmdValidate);
    // The second click comes while the first validation still runs. It must show the box and start
    // nothing.
    click(window, CmdValidate);
    awaitMap();
    EXPECT_THAT(takeBoxes(), ElementsAre("Transaction In Progress   (PL_010)"));
    EXPECT_EQ(colourOf("127.0.1.205"), Qt::red);
    EXPECT_EQ(colourOf("127.0.1.209"), Qt::green);
    // This includes the removed bridge, which stays on the map in red until the operator removes
    // it.
    before.forEachObject(
        [&](const MapObject& old) { EXPECT_EQ(object(old.address.text()).place, old.place); });

    const QImage validated = picture();
    click(window, CmdRemoveAllRed);
    EXPECT_THROW(object("127.0.1.205"), std::runtime_error);
    // Seven devices were polled at the opening and the new bridge made eight. Removing the red one
    // leaves seven, and the undo brings back the eighth.
    EXPECT_EQ(polledDevices(), 7u);
    click(window, CmdUndoRemove);
    EXPECT_EQ(picture(), validated);
    EXPECT_EQ(polledDevices(), 8u);
    // The undo holds for one removal and is used up by it.
    EXPECT_FALSE(isCommandEnabled(map(), CmdUndoRemove));
    boxes->answers = {BoxAnswer::No};
}

TEST_F(MapTest, StatmonTurnsASilentBridgeRedAndGreenAgain) {
    winExec("statmon");
    openMap();
    runFor(3min);
    for (const bool silent : {true, false}) {
        agents[address("127.0.1.202")].setSilent(silent);
        // This is a second hub on the segment of 127.0.1.1. With one hub silent and the other
        // answering, the segment turns magenta rather than red.
        agents[address("127.0.1.11")].setSilent(silent);
        flat.publish(agents);
        runFor(5min);
        EXPECT_EQ(colourOf("127.0.1.202"), silent ? Qt::red : Qt::green);
        EXPECT_EQ(colourOf("127.0.1.1"), silent ? Qt::magenta : Qt::green) << "one of its two hubs";
    }
}

TEST_F(MapTest, ALoneSegmentIsDrawnAndLooseOnesHangOnUnknownBridges) {
    simnet::FlatNetwork small("segment 127.0.2.1 type=ring4\nhub 127.0.2.1");
    small.publish(agents);
    const MapModel& model = openMap("-n127.0.2.1").model;
    EXPECT_EQ(std::tuple(model.segments.size(), model.bridges.size(), model.switches.size()),
              std::tuple(1u, 0u, 0u));
    EXPECT_EQ(object("127.0.2.1").place, (Point{18, 18}));
    EXPECT_EQ(colourOf("127.0.2.1"), Qt::green);

    drag("127.0.2.1", {300, 200});
    click(window, CmdValidate);
    awaitMap();
    // The place is the first one plus the drag, 18 + 300 and 18 + 200. Validating must not put a
    // lone segment back in its corner.
    EXPECT_EQ(object("127.0.2.1").place, (Point{318, 218}));

    small.add("segment 127.0.2.2\nhub 127.0.2.2");
    small.publish(agents);
    click(window, CmdValidate);
    awaitMap();
    EXPECT_EQ(colourOf("127.0.2.2"), Qt::green);
    // The new segment shares no bridge with the first, so the map adds an unknown one to hang it
    // on. There was no bridge before, which makes it the first in the list.
    EXPECT_TRUE(model.bridges.at(0).unknown());
    boxes->answers = {BoxAnswer::No};
}

TEST_F(MapTest, TheFirstSwitchThatAnswersNamesTheOthers) {
    flat.add("switch 127.0.1.253");
    flat.publish(agents);
    agents[address("127.0.1.251")].setSilent(true);
    EXPECT_EQ(openMap().model.switches.size(), 3u);
    // The silent switch cannot have given this name itself; it comes from the list of the switch
    // that answered.
    EXPECT_EQ(object("127.0.1.251").name, "Core");
    EXPECT_EQ(colourOf("127.0.1.251"), Qt::red) << "listed by another, but silent itself";
    EXPECT_EQ(colourOf("127.0.1.252"), Qt::green);
    EXPECT_EQ(agents[address("127.0.1.253")].requestsSeen, 0u);
}

TEST_F(MapTest, SwitchesThatDoNotAnswerShowAsNotAnsweringUntilTheyDo) {
    for (const char* silent : {"127.0.1.251", "127.0.1.252"})
        agents[address(silent)].setSilent(true);
    openMap();
    for (const char* silent : {"127.0.1.251", "127.0.1.252"}) {
        // With no switch to list the others, both must still be on the map, marked as not
        // answering.
        EXPECT_EQ(object(silent).status, StatusCritical) << silent;
        EXPECT_EQ(colourOf(silent), Qt::red) << silent;
    }

    agents[address("127.0.1.252")].setSilent(false);
    click(window, CmdValidate);
    awaitMap();
    // The switch that answers now lists this one too, but being listed does not make it green.
    EXPECT_EQ(colourOf("127.0.1.251"), Qt::red);
    EXPECT_EQ(colourOf("127.0.1.252"), Qt::green);
}

TEST_F(MapTest, WhatTheTopRowPutsBeyondTheGridCanBeReachedAtEveryZoomDraggedAndSaved) {
    // The segments that find no room beside the backbone line up along the top row.
    for (int number = 1; number <= 40; ++number)
        flat.add(fmt::format("segment 127.0.2.{0}\nhub 127.0.2.{0}\nbridge 127.0.3.{0} 127.0.1.1 127.0.2.{0}",
                             number));
    flat.publish(agents);
    openMap();
    // The address is kept rather than a pointer or an index, because the object is looked up again
    // after the map has been closed and reopened.
    const std::string far = std::ranges::max_element(map().model.segments, {}, [](const auto& each) {
                                return each.place.x;
                            })->address.text();
    // Columns are 76 apart and start at 18, so this asks for a place beyond x = 4198. Without it
    // the checks below would not reach past the grid.
    ASSERT_GT(object(far).place.x, 18 + 76 * 55);
    const auto isDrawnGreen = [&](const std::string& text) {
        const QImage shown = picture();
        // The rectangle runs from the symbol's corner to its centre, which is a quarter of the
        // symbol. Part of it may lie outside the picture, so each point is checked before its
        // colour is read.
        const QRect symbol(pixelOf(object(text).place), pixelOf(object(text).centre()));
        for (int x = symbol.left(); x <= symbol.right(); ++x)
            for (int y = symbol.top(); y <= symbol.bottom(); ++y)
                if (shown.rect().contains(x, y) && shown.pixelColor(x, y) == Qt::green)
                    return true;
        return false;
    };
    const auto scrollToFarEnd = [&] {
        QScrollBar& bar = *ui::findControl<QAbstractScrollArea>(window, MapChild)->horizontalScrollBar();
        bar.triggerAction(QScrollBar::SliderToMaximum);
        // One scroll step is 76 units. For a symbol in column k the bar ends at k + 1, where the
        // view starts past the symbol; one step back puts it 18 units from the left edge.
        bar.triggerAction(QScrollBar::SliderSingleStepSub);
        settle();
    };
    const QAbstractScrollArea& area = *ui::findControl<QAbstractScrollArea>(window, MapChild);
    EXPECT_EQ(std::tuple(area.horizontalScrollBar()->maximum(), area.verticalScrollBar()->maximum()),
              std::tuple((object(far).place.x - 18) / 76 + 1, 50))
        << "the grid, and as far as the top row runs";
    // Scale 2 comes last because the drag below is given in pixels, and at that scale a pixel is
    // one unit of the map.
    for (const int scale : {0, 1, 3, 4, 2}) {
        click(window, CmdZoom);
        click(findWindowByTitle("Zoom"), FirstZoomButton + scale);
        click(findWindowByTitle("Zoom"), ui::IDOK);
        scrollToFarEnd();
        EXPECT_TRUE(canvas()->rect().contains(pixelOf(object(far).centre()))) << "scale " << scale;
        EXPECT_TRUE(isDrawnGreen(far)) << "scale " << scale;
    }

    const Point before = object(far).place;
    drag(far, {-20, 150});
    const Point dragged{before.x - 20, before.y + 150};
    EXPECT_EQ(object(far).place, dragged);
    click(window, CmdIncludeAll);
    click(window, CmdSave);
    click(findWindowByTitle("Save Map File"), ui::IDOK);
    close();
    // As the representative no longer answers, the dragged place must come from the file.
    agents[address("127.0.1.1")].setSilent(true);
    openMap();
    EXPECT_EQ(object(far).place, dragged);
    scrollToFarEnd();
    EXPECT_TRUE(isDrawnGreen(far));
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

TEST_F(MapTest, BadCommandLinesSayWhyAndEndTheProgram) {
    // An empty line, a space between -n and its address, an unknown option or nine digits after -t
    // gives PL_026. A line whose options can be read but that yields no address, such as -vLab
    // alone or -nlab, gives PL_027.
    const std::pair<const char*, const char*> cases[] = {{"", "PL_026"},
                                                         {"-n 127.0.1.1", "PL_026"},
                                                         {"-n127.0.1.1 -x", "PL_026"},
                                                         {"-n127.0.1.1 -t123456789", "PL_026"},
                                                         {"-vLab", "PL_027"},
                                                         {"-nlab", "PL_027"}};
    for (const auto& [arguments, code] : cases) {
        winExec(std::string("segmap ") + arguments);
        settle();
        EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr(code))) << arguments;
        EXPECT_EQ(findTask("segmap"), 0);
    }
}

TEST_F(MapTest, OneInstanceHoldsOneWindowForEachNetworkUntilTheShutdown) {
    // The community given here is the one that the suite ships with, and the map then holds none
    // of its own. A different one, as in the third command line, is kept.
    EXPECT_EQ(openMap("-n127.0.1.1 -rtarmok \"-vMain campus\"").community, "");
    EXPECT_EQ(windowTitle(window), "Flat Network View - Main campus");
    winExec("segmap -n127.0.1.1");
    winExec("segmap -n127.0.1.2 -rother");
    settle();
    // Three command lines make two maps: the second names a network that already has its window.
    ASSERT_EQ(map().program.maps.size(), 2u);
    EXPECT_EQ(map().program.maps[1]->community, "other");
    postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN);
    settle();
    EXPECT_EQ(findTask("segmap") + findTask("mapfeed"), 0);
}

TEST_F(MapTest, AMapChangedAfterTheSuiteAskedIsAskedAgainAndCancelStopsTheEnd) {
    openMap();
    EXPECT_EQ(askToEndSuite(), 0) << "nothing has changed yet";
    click(window, CmdIncludeAll);
    boxes->answers = {BoxAnswer::Cancel};
    // The result is the task that refused the end, or 0 when the suite may go.
    EXPECT_EQ(shutDownSuite(), findTask("segmap"));
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("Save Changes In Map")));
    ASSERT_TRUE(isWindow(window));
    EXPECT_TRUE(map().modified);
    EXPECT_FALSE(desktopEnding());
}

TEST_F(MapTest, AnAnswerNoHoldsForTheMapAsItWasAskedAndForThatEndAlone) {
    openMap();
    click(window, CmdIncludeAll);
    boxes->answers = {BoxAnswer::No};
    EXPECT_EQ(askToEndSuite(), 0);
    click(window, CmdIncludeAll); // A change after the answer is not let go with it.
    boxes->answers = {BoxAnswer::Cancel};
    EXPECT_EQ(shutDownSuite(), findTask("segmap"));
    // The first question belongs to the request to end, the second to the close, because the map
    // was changed in between.
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("Save Changes In Map"), HasSubstr("Save Changes In Map")));

    // The end that the Cancel refused takes the No of the next one with it.
    boxes->answers = {BoxAnswer::No};
    EXPECT_EQ(askToEndSuite(), 0);
    refuseSystemEnd(); // As another program's operator would.
    boxes->answers = {BoxAnswer::Cancel};
    // If the No had outlived the refused end, New and the close would drop the changed map without
    // a question.
    click(window, CmdNew);
    postMessage(window, WM_CLOSE);
    settle();
    EXPECT_EQ(takeBoxes().size(), 3u) << "the question at the end, then New and the close ask";
    ASSERT_TRUE(isWindow(window));
    EXPECT_TRUE(map().modified);
}

TEST_F(MapTest, ACancelInTheClosingPhaseKeepsTheWindowThatStandsForTheSuite) {
    openMap();
    winExec("norvessa");
    settle();
    const HWND host = findWindowByClass(hostPlatformClass);
    ASSERT_NE(host, 0);
    setSuiteWindow(host);
    click(window, CmdIncludeAll);
    boxes->answers = {BoxAnswer::No};
    // The map agrees at this stage, so the later refusal can come only while programs are being
    // closed, when the host window might already have gone.
    EXPECT_EQ(askToEndSuite(), 0);
    click(window, CmdIncludeAll); // Changed after the answer: the close asks again.
    boxes->answers = {BoxAnswer::Cancel};
    EXPECT_EQ(shutDownSuite(), findTask("segmap"));
    EXPECT_TRUE(isWindow(host)) << "it goes with the suite, and the suite runs on";
    EXPECT_TRUE(isWindow(window));
}

TEST_F(MapTest, TheEndWaitsForTheMapsAnswerHoweverLongButForAnotherQuestionHalfAMinute) {
    openMap();
    click(window, CmdIncludeAll);
    struct Times {
        std::optional<Millis> agreed, ended, answered;
    };
    const auto times = std::make_shared<Times>(); // The tasks may outlive a failed test.
    const Millis start = now();
    startTask("other question", [=] { // Such as a box that the operator has left open in another program.
        // For as long as this object lives, the suite counts a question as open. Here that is ten
        // minutes, longer than the test runs.
        const OpenQuestion question;
        sleepFor(10min);
        times->answered = now() - start;
        return 0;
    });
    boxes->answers = {BoxAnswer::Yes}; // The map has no name yet: the save dialog asks for one.
    // The request to end waits for the operator's answer, so it needs a task of its own while the
    // test goes on to click the dialog.
    startTask("end", [=] {
        EXPECT_EQ(askToEndSuite(), 0);
        times->agreed = now() - start;
        EXPECT_EQ(shutDownSuite(), 0);
        times->ended = now() - start;
        return 0;
    });
    runFor(5min);
    const HWND dialog = findWindowByTitle("Save Map File");
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(times->agreed, std::nullopt) << "the operator still chooses the map's name";
    click(dialog, ui::IDOK);
    runFor(1min);
    EXPECT_TRUE(fileExists("7F000101.PLM"));
    ASSERT_TRUE(times->agreed && times->ended) << "another question holds the end";
    // The dialog is answered after five minutes, and the agreement must follow within a second.
    EXPECT_LT(*times->agreed, 5min + 1s);
    // The other question may hold the end for 30 s; one more second is allowed for the closing
    // itself.
    EXPECT_LE(*times->ended - *times->agreed, 31s);
    // Six of its ten minutes have passed, so the suite ended while the other question was still
    // open.
    EXPECT_EQ(times->answered, std::nullopt);
    EXPECT_EQ(findTask("segmap"), 0);
}

TEST_F(MapTest, ARequestThatFailsOrTakesTooLongClosesTheMapSaysWhyAndFails) {
    agents[address("127.0.1.1")].remove("kxMapMedia");
    agents[address("127.0.1.2")].delay = 2s;
    agents[address("127.0.1.3")].intercept = [](auto&, auto&) { return false; };
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"127.0.1.1", {"ErrNo = cordmap.exe found no topology. (PL_009)"}},
        {"127.0.1.2", {"ErrNo = no reply within 3 s. (PL_009)"}},
        {"127.0.1.3", {"ErrNo = No response from Rep NMM. (PL_009)", "No response from Rep NMM"}}};
    for (const auto& [nmm, texts] : cases) {
        // This compares pointers, which works because nmm is the very pointer held in that
        // element. The third case gets 60 s so that the request's own failure arrives before the
        // time limit; the others give up after 3 s.
        setSetting(segmapIni, "SEGMAP", "TopoTimeOut", nmm == cases[2].first ? "60" : "3");
        // Left empty if the task never ends, which the last check then tells apart from any exit
        // status.
        std::optional<int> status;
        onTaskEnd(winExec(std::string("segmap -n") + nmm), [&](int result) { status = result; });
        runFor(5min); // The late reply finds nobody waiting, and must not be left behind.
        std::vector<testing::Matcher<std::string>> expected;
        for (const char* text : texts)
            expected.push_back(HasSubstr(text));
        // In the third case two programs each show a box, and their order is left open.
        EXPECT_THAT(takeBoxes(), testing::UnorderedElementsAreArray(expected)) << nmm;
        EXPECT_EQ(findTask("segmap") + findTask("cordmap"), 0);
        EXPECT_EQ(status, 1) << "no map was opened for " << nmm;
    }
}

TEST_F(MapTest, AChangedTopologyIsAnnouncedAndDescriptionsRenameAtOnce) {
    agents[address("127.0.1.1")].set("kxMapState=changed");
    openMap();
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("PL_006")));
    const auto describe = [&](Command command, std::string_view name) {
        click(window, command);
        // The dialog that the command has just opened is the last window in the list.
        type(enumWindows().back(), DescribeName, name);
        click(enumWindows().back(), ui::IDOK);
    };
    describe(CmdDescribeNetwork, "Campus");
    // The second command describes the object whose menu was opened, so that has to come first;
    // the network's description needs no object.
    openMenuOf("127.0.1.1");
    describe(CmdDescribe, "Cellar");
    EXPECT_EQ(windowTitle(window), "Flat Network View - Campus");
    EXPECT_EQ(object("127.0.1.1").name, "Cellar");
}

TEST_F(MapTest, TheMouseFollowsZoomAndScrolling) {
    openMap();
    click(window, CmdZoom);
    click(findWindowByTitle("Zoom"), FirstZoomButton + 3);
    click(findWindowByTitle("Zoom"), ui::IDOK);
    ui::findControl<QAbstractScrollArea>(window, MapChild)
        ->horizontalScrollBar()
        ->triggerAction(QScrollBar::SliderSingleStepAdd);
    settle();
    MapObject& bridge = *std::ranges::find(map().model.bridges, Point{94, 94}, &MapObject::place);
    // This zoom doubles everything and one scroll step hides 76 units: (94 - 76) * 2 = 36 across
    // and 94 * 2 = 188 down.
    EXPECT_EQ(pixelOf(bridge.place), QPoint(36, 188));
    EXPECT_EQ(colourOf(bridge.address.text()), Qt::green);
    drag(bridge.address.text(), {40, 10});
    // At double size 40 by 10 pixels are 20 by 5 units, so 94 becomes 114 and 99.
    EXPECT_EQ(bridge.place, (Point{114, 99}));

    ASSERT_EQ(map().selected(), &bridge);
    // The double click goes to the top window, so the canvas position is converted first. On a
    // selected object it clears the selection.
    QTest::mouseDClick(ui::widgetOf(window)->windowHandle(), Qt::LeftButton, {},
                       canvas()->mapTo(ui::widgetOf(window), pixelOf(bridge.centre())));
    settle();
    EXPECT_EQ(map().selected(), nullptr);
    boxes->answers = {BoxAnswer::No};
}

}
}
