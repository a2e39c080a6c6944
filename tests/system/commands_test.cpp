// The built and the installed suite as real processes, on the sample network over loopback.
#include "platform/ini.h"
#include "platform/text.h"
#include "support/fixture.h"
#include "support/process.h"

#include <csignal>
#include <dlfcn.h>

namespace norvessa::test {
namespace {

using testing::HasSubstr;

// Starts the suite's programs as real processes and judges them by exit status, printed text, the
// files they leave and, through xdotool, the windows on a virtual display. The tests on
// SampleOnADisplay share one beginning: its SetUp brings up the sample and finds its two windows,
// then moveBackbone changes the map so that closing has something to ask about. The remaining
// tests cover a full run without a display, the sample's refusal to use the default home, an
// installed copy, and the names that the libraries export.
constexpr const char* allPrograms[] = {"arpsweep", "bindscan", "gridmon",  "hostlink", "mapfeed",
                                       "marquell", "netbootd", "nodediag", "nodescan", "paneld",
                                       "scandesk", "segmap",   "sheetd",   "statmon"};

TEST_F(RealDesktopTest, EveryProgramRunsInTheSampleAndStopEndsThemCleanly) {
    ASSERT_TRUE(enterNetworkNamespace());
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}, {"NORVESSA_DEBUG", "1"}};
    // suiteCommand("") gives the beginning of the path and the line completes it. The joined text
    // is then split into words, so a path with a space in it would fall apart here.
    const auto start = [&](const std::string& line) {
        return std::make_unique<Process>(splitWords(suiteCommand("") + line), environment, home.path());
    };
    const auto sample = start("norvessa-sample");
    ASSERT_TRUE(eventually([&] { return contains(sample->output(), "with no display"); }))
        << sample->errors();
    // Each try runs a new norvessa process until Backbone is listed, so the programs below do not
    // start before the sample's data is there.
    EXPECT_TRUE(eventually([&] {
        return contains(run({suiteCommand("norvessa"), "host", "list"}, environment).output, "Backbone");
    }));

    std::vector<std::unique_ptr<Process>> others;
    // These run one after another, and each must end by itself with status 0 before the next
    // starts. They stay in the vector so that their output is searched at the end too.
    for (const char* line : {"nodescan -g0", "bindscan -fipxscan.ini -g0", "segmap -n127.10.2.1", "hostlink",
                             "statmon", "mapfeed"})
        EXPECT_EQ(others.emplace_back(start(line))->wait(), 0) << line << ": " << others.back()->errors();
    for (const char* line : {"arpsweep -g0", "gridmon", "paneld", "sheetd", "marquell", "scandesk",
                             "nodediag /ShowNode -n127.10.1.1"})
        others.push_back(start(line));
    // Waits for the sweep's result to reach its file, since the stop below could otherwise cut the
    // sweep short.
    EXPECT_TRUE(
        eventually([] { return IniFile("arpsweep.ini").number("127.10.2.0", "Total Devices", 0) == 6; }));
    // others.back() is nodediag, the last line of the list above; a program added after it would
    // be checked in its place. It has to be still running, so that the stop has something to end.
    EXPECT_EQ(others.back()->wait(2s), -1) << others.back()->errors();

    EXPECT_EQ(start("norvessa stop")->wait(), 0);
    std::string printed;
    // The output is gathered after each wait, so that what a program prints while it ends is
    // searched as well.
    for (const auto& process : others) {
        EXPECT_EQ(process->wait(), 0) << process->errors();
        printed += process->output() + process->errors();
    }
    EXPECT_EQ(sample->wait(), 0) << sample->errors();
    EXPECT_THAT(printed + sample->output() + sample->errors(),
                Not(testing::ContainsRegex("leaked block|did not end|tarmok|selvane|qxvet")));
}

/// The sample on a display of its own, in a network namespace, with its map built.
class SampleOnADisplay : public RealDesktopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(enterNetworkNamespace());
        // The display is made after the namespace is entered and before the sample, whose
        // environment needs the display's name.
        display.emplace();
        environment = {{"NORVESSA_HOME", home.path()}, {"DISPLAY", display->name()}};
        sample.emplace(std::vector<std::string>{suiteCommand("norvessa-sample")}, environment, home.path());
        map = display->awaitWindow("^Flat Network View");
        norvessa = display->awaitWindow("^Norvessa$");
        ASSERT_TRUE(!map.empty() && !norvessa.empty()) << sample->errors();
        // Before the topology comes, dragging does nothing.
        ASSERT_EQ(sample->wait(10s), -1) << "time for the topology to come";
    }

    /// What xdotool is told to drag from a place of the map by a distance, both as "X Y".
    std::vector<std::string> drag(const std::string& from, const std::string& by) const {
        // The first move counts from the map window's corner, the second from where the pointer
        // then is. "36 56" by "300 30" therefore releases the button at 336 86.
        return splitWords("mousemove --window " + map + " " + from + " mousedown 1 mousemove_relative " + by +
                          " mouseup 1");
    }
    /// Raises the map and moves Backbone.
    void moveBackbone() const {
        // The button press goes to whatever window lies under the pointer, so the map must be on
        // top before the drag.
        display->xdotool({"windowraise", map});
        // Leaves Backbone at 336 86, the place where
        // ACancelWhileTheProgramsCloseKeepsTheWindowNorvessa picks it up again. Change the two
        // together.
        display->xdotool(drag("36 56", "300 30"));
    }

    std::optional<VirtualDisplay> display; ///< Once the test has its network namespace.
    Process::Environment environment;
    // Declared after the display, so it is destroyed first and the sample does not outlive the
    // display it draws on.
    std::optional<Process> sample;
    // Window ids as text, handed to xdotool as they are; empty when the window was not found.
    std::string map, norvessa;
};

// The steps build on each other: Cancel twice keeps the changed map, so there is still something
// to ask about when the map itself is closed, and the No given there lets the last close pass
// without a question.
TEST_F(SampleOnADisplay, ClosingTheWindowNorvessaAsksForTheChangedMapAndCancelKeepsTheSuite) {
    moveBackbone();

    // Object > Exit. With no window manager, keys are lost while a menu opens or closes.
    std::string box;
    display->xdotool({"windowraise", norvessa});
    // awaitWindow gives an empty id when no box comes, and then both keys are sent again from the
    // start. The loop ends as soon as a box is there.
    for (int attempt = 0; attempt < 4 && box.empty(); ++attempt) {
        for (const char* key : {"alt+o", "x"})
            display->xdotool({"windowfocus", "--sync", norvessa, "sleep", "0.3", "key", key});
        box = display->awaitWindow("^LevRay$");
    }
    ASSERT_NE(box, "") << sample->errors();
    // With no window manager to hand over the focus, the box has to be given it before it can take
    // the key.
    display->xdotool({"windowfocus", "--sync", box, "key", "Escape"});
    EXPECT_EQ(sample->wait(5s), -1) << "Cancel keeps the suite running";
    EXPECT_NE(display->awaitWindow("^Flat Network View"), "");
    // Comparing the whole list of ids shows that there is one such window and that it is the same
    // one, not closed and opened anew.
    EXPECT_EQ(display->windows("^Norvessa$"), std::vector{norvessa}) << "and its window";
    EXPECT_TRUE(contains(run({suiteCommand("norvessa"), "devices", "list"}, environment).output, "Backbone"));

    // Closed as a window manager does, the window asks again; Cancel keeps it.
    ASSERT_TRUE(display->close(norvessa));
    box = display->awaitWindow("^LevRay$");
    ASSERT_NE(box, "") << sample->errors();
    display->xdotool({"windowfocus", "--sync", box, "key", "Escape"});
    EXPECT_EQ(sample->wait(3s), -1);
    EXPECT_EQ(display->windows("^Norvessa$"), std::vector{norvessa});

    // The map that the operator lets go goes alone: the suite runs on until it is asked to end.
    ASSERT_TRUE(display->close(map));
    box = display->awaitWindow("^LevRay$");
    ASSERT_NE(box, "") << sample->errors();
    display->xdotool({"windowfocus", "--sync", box, "key", "n"});
    // The "n" answers No: the change is dropped and the map's window goes.
    EXPECT_TRUE(eventually([&] { return display->windows("^Flat Network View").empty(); }));
    EXPECT_EQ(sample->wait(5s), -1) << "no program ends because another window closed";
    EXPECT_EQ(display->windows("^Norvessa$"), std::vector{norvessa});
    EXPECT_TRUE(contains(run({suiteCommand("norvessa"), "host", "list"}, environment).output, "Backbone"));

    ASSERT_TRUE(display->close(norvessa));
    EXPECT_EQ(sample->wait(), 0) << "nothing is left to ask about: " << sample->errors();
}

// The first signal leads to the question and the second comes while it is still unanswered, so the
// end must not depend on an answer.
TEST_F(SampleOnADisplay, AChangedMapStillAskedAtCtrlCAndASecondCtrlCEndsAtOnce) {
    moveBackbone();
    sample->signal(SIGINT);
    ASSERT_NE(display->awaitWindow("^LevRay$"), "");
    sample->signal(SIGINT);
    // Any status will do here; -1 alone would mean that the sample still runs.
    EXPECT_NE(sample->wait(5s), -1) << "a second Ctrl-C ends it at once";
}

TEST_F(SampleOnADisplay, ACancelWhileTheProgramsCloseKeepsTheWindowNorvessa) {
    moveBackbone();
    sample->signal(SIGINT);
    const std::string asked = display->awaitWindow("^LevRay$");
    ASSERT_NE(asked, "") << sample->errors();

    // No, and Backbone moves again at once, before the programs close: the map asks again as it closes. Keys
    // may be lost without a window manager, and the map takes no drag while the question is open.
    std::vector<std::string> answer{"windowfocus", "--sync", asked, "key", "n"};
    // The answer and the second drag go into one xdotool call, which leaves the suite as little
    // time as possible to close the map between them. The drag starts at 336 86, where
    // moveBackbone left Backbone.
    std::ranges::copy(drag("336 86", "40 40"), std::back_inserter(answer));
    // Gives the open boxes once the first question is gone, and none while it is still open, so an
    // unanswered first box is not taken for the second.
    const auto otherQuestion = [&] {
        const auto boxes = display->windows("^LevRay$");
        return std::ranges::find(boxes, asked) == boxes.end() ? boxes : std::vector<std::string>{};
    };
    // If the "n" was lost, the first box stays open and otherQuestion stays empty; after a second
    // the same answer and drag are sent again.
    ASSERT_TRUE(eventually([&] {
        display->xdotool(answer);
        return eventually([&] { return !otherQuestion().empty(); }, 1s);
    })) << sample->errors();
    display->xdotool({"windowfocus", "--sync", otherQuestion().front(), "key", "Escape"});
    EXPECT_EQ(sample->wait(3s), -1) << "Cancel keeps the suite running";
    EXPECT_EQ(display->windows("^Norvessa$"), std::vector{norvessa}) << "and its window";

    ASSERT_TRUE(display->close(norvessa));
    const std::string again = display->awaitWindow("^LevRay$");
    ASSERT_NE(again, "") << sample->errors();
    display->xdotool({"windowfocus", "--sync", again, "key", "n"});
    EXPECT_EQ(sample->wait(), 0) << sample->errors();
}

TEST(Sample, LeavesTheDefaultHomeAlone) {
    ASSERT_TRUE(enterNetworkNamespace());
    const TemporaryFolder user;
    // HOME is an empty folder, so anything the sample wrote to the user's home before refusing
    // would show up there.
    Process sample({suiteCommand("norvessa-sample")}, {{"NORVESSA_HOME", ""}, {"HOME", user.path()}});
    EXPECT_EQ(sample.wait(), 2);
    EXPECT_THAT(sample.errors(), HasSubstr("NORVESSA_HOME"));
    EXPECT_TRUE(std::filesystem::is_empty(user.path()));
}

TEST_F(RealDesktopTest, TheInstalledSuiteRunsFromItsPrefix) {
    const TemporaryFolder prefix;
    const Finished install = run({"cmake", "--install", buildPath(""), "--prefix", prefix.path()});
    ASSERT_EQ(install.status, 0) << install.errors;
    for (const std::string program : allPrograms)
        EXPECT_THAT(run({prefix.path() / "bin" / program, "--help"}).output, HasSubstr(program));
    // ldd prints the path from which each shared library would be loaded. One in the build folder
    // would mean that the installed program still leans on the build.
    EXPECT_THAT(run({"ldd", prefix.path() / "bin/norvessa"}).output, Not(HasSubstr(buildPath("lib"))));
    EXPECT_EQ(
        run({prefix.path() / "bin/norvessa", "devices", "list"}, {{"NORVESSA_HOME", prefix.path() / "home"}})
            .status,
        0);
}

TEST(Libraries, ExportTheirFunctionsWithCLinkage) {
    for (const auto& [library, function] : {std::pair("probelnk", "_SNMP_GET"),
                                            {"agentset", "GETREGISTEREDAPPS"},
                                            {"scankit", "UIGETNEXTADDR"},
                                            {"panelkit", "LCREATEPOPUP"}}) {
        // The path for probelnk becomes lib/libprobelnk.so. RTLD_NOW resolves the library's
        // undefined functions at once, so one that is missing fails here. dlsym looks for the
        // plain name, which a function with C++ linkage would not have.
        void* const handle = dlopen((buildPath("lib/lib").string() + library + ".so").c_str(), RTLD_NOW);
        EXPECT_TRUE(handle && dlsym(handle, function)) << dlerror();
    }
}

}
}
