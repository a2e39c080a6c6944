// The segmap command on a real display and real sockets.
#include "map_test.h"
#include "platform/text.h"
#include "support/process.h"

#include <csignal>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

/// The campus on loopback, and `segmap -n127.0.1.1` as a command on a display of its own, with its map built
/// and its first segment dragged.
class SegmapCommand : public RealDesktopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(enterNetworkNamespace());
        display.emplace();
        environment = {{"NORVESSA_HOME", home.path()}, {"DISPLAY", display->name()}};
        flat.publish(agents);
        ASSERT_TRUE(replaceFile("campus.csv", flat.deviceList()));
        ASSERT_EQ(
            run({suiteCommand("norvessa"), "devices", "import", hostPath("campus.csv")}, environment).status,
            0);
        segmap.emplace(std::vector<std::string>{suiteCommand("segmap"), "-n127.0.1.1"}, environment);
        frame = display->awaitWindow("^Flat Network View");
        ASSERT_NE(frame, "") << segmap->errors();
        // The bridges go on the poll list when the map is built.
        ASSERT_TRUE(eventually([&] {
            return contains(run({suiteCommand("norvessa"), "devices", "list"}, environment).output, "snmp");
        }));
        display->xdotool(splitWords("mousemove --window " + frame +
                                    " 36 56 mousedown 1 mousemove_relative 400 30 mouseup 1"));
    }

    simnet::Agents agents;
    const simnet::FlatNetwork flat{campus};
    std::optional<VirtualDisplay> display; ///< Once the test has its network namespace.
    Process::Environment environment;
    std::optional<Process> segmap;
    std::string frame;

    /// Drags what lies at (x, y) of the window 100 to the right and 40 down.
    void drag(const std::string& window, int x, int y) const {
        display->xdotool(splitWords(fmt::format(
            "windowraise {0} mousemove --window {0} {1} {2} mousedown 1 mousemove_relative 100 40 mouseup 1",
            window, x, y)));
    }

    /// Presses the key on the map's question, and waits until the question has gone.
    bool answer(const std::string& key) const {
        const std::string box = display->awaitWindow("^LevRay$");
        return !box.empty() && display->xdotool({"windowfocus", "--sync", box, "key", key}).status == 0 &&
               eventually([&] {
                   return display->xdotool({"search", "--onlyvisible", "--name", "^LevRay$"}).status != 0;
               });
    }
};

TEST_F(SegmapCommand, SavesWhatTheOperatorDragged) {
    // Edit > Include All, Map > Save. With no window manager, keys are lost while a menu opens or closes.
    std::string dialog;
    for (int attempt = 0; attempt < 4 && dialog.empty(); ++attempt) {
        for (const char* key : {"alt+e", "a", "alt+m", "s"})
            display->xdotool({"windowfocus", "--sync", frame, "sleep", "0.3", "key", key});
        dialog = display->awaitWindow("^Save Map File");
    }
    ASSERT_NE(dialog, "");
    ASSERT_TRUE(eventually([&] {
        display->xdotool({"windowfocus", dialog, "key", "Return"});
        return fileExists("7F000101.PLM");
    }));
    run({suiteCommand("norvessa"), "stop"}, environment);
    EXPECT_EQ(segmap->wait(), 0) << segmap->errors();

    const MapModel saved = std::get<MapFile>(parseMapFile(asBytes(*readFile("7F000101.PLM")))).map.model;
    EXPECT_EQ(std::tuple(saved.segments.size(), saved.bridges.size(), saved.switches.size()),
              std::tuple(9u, 8u, 2u));
    EXPECT_EQ(saved.segments.at(0).place, (Point{418, 48}));
}

TEST_F(SegmapCommand, CancelOnTheQuestionAtTheEndKeepsTheChangedMapAndTheSuite) {
    segmap->signal(SIGINT);
    ASSERT_TRUE(answer("Escape")) << segmap->errors();
    EXPECT_EQ(segmap->wait(5s), -1) << "Cancel keeps the suite running: " << segmap->errors();
    EXPECT_NE(display->awaitWindow("^Flat Network View"), "");
    EXPECT_EQ(run({suiteCommand("norvessa"), "host", "list"}, environment).status, 0);

    Process stop({suiteCommand("norvessa"), "stop"}, environment);
    ASSERT_TRUE(answer("Escape")) << segmap->errors();
    EXPECT_EQ(stop.wait(), 1);
    EXPECT_EQ(stop.errors(),
              "norvessa: a question in one of the suite's windows waits for an answer; the suite ends "
              "once it is answered\nnorvessa: a program keeps the suite running\n");
    EXPECT_EQ(segmap->wait(2s), -1);

    // Asked again, a second Ctrl-C ends it at once.
    segmap->signal(SIGINT);
    ASSERT_NE(display->awaitWindow("^LevRay$"), "");
    segmap->signal(SIGINT);
    EXPECT_NE(segmap->wait(5s), -1);
    EXPECT_FALSE(fileExists("7F000101.PLM"));
}

/// Two hubs, one bridge.
constexpr std::string_view plant = R"(
    segment 127.0.2.1
    hub 127.0.2.1 model=M3EA name=Press
    segment 127.0.2.2
    hub 127.0.2.2
    bridge 127.0.2.201 127.0.2.1 127.0.2.2 name=Gate
)";

TEST_F(SegmapCommand, AnAnswerNoHoldsOnlyForTheEndThatItWasGivenFor) {
    const simnet::FlatNetwork second{plant};
    second.publish(agents);
    ASSERT_TRUE(replaceFile("plant.csv", second.deviceList()));
    ASSERT_EQ(run({suiteCommand("norvessa"), "devices", "import", hostPath("plant.csv")}, environment).status,
              0);
    ASSERT_EQ(run({suiteCommand("segmap"), "-n127.0.2.1"}, environment).status, 0);
    ASSERT_TRUE(eventually([&] {
        const auto lines =
            split(run({suiteCommand("norvessa"), "devices", "list"}, environment).output, '\n');
        return std::ranges::any_of(lines, [](std::string_view line) {
            return line.starts_with("127.0.2.201,") && contains(line, "snmp");
        });
    })) << "the second map is built";
    const std::vector<std::string> frames = display->windows("^Flat Network View");
    ASSERT_EQ(frames.size(), 2u);
    const std::string plantFrame = frames[0] == frame ? frames[1] : frames[0];
    drag(plantFrame, 36, 56);

    // The questions are nested in SEGMAP's task: the inner one is answered first, whatever the order of keys.
    segmap->signal(SIGINT);
    std::vector<std::string> boxes;
    ASSERT_TRUE(eventually([&] { return (boxes = display->windows("^LevRay$")).size() == 2; }));
    std::ranges::sort(boxes, {}, [](const std::string& id) { return std::stoul(id); });
    display->xdotool({"windowfocus", "--sync", boxes[1], "key", "Escape"});
    display->xdotool({"windowfocus", "--sync", boxes[0], "key", "n"});
    ASSERT_TRUE(eventually([&] { return display->windows("^LevRay$").empty(); }));
    EXPECT_EQ(segmap->wait(3s), -1) << "Cancel keeps the suite: " << segmap->errors();

    // Changed again, each map asks before it closes, as a window manager closes it.
    drag(frame, 436, 86);
    drag(plantFrame, 136, 96);
    for (const std::string& map : {frame, plantFrame}) {
        ASSERT_TRUE(display->close(map));
        EXPECT_NE(display->awaitWindow("^LevRay$"), "") << "a close after the refused end asks again";
        ASSERT_TRUE(answer("Escape"));
    }
    EXPECT_EQ(display->windows("^Flat Network View").size(), 2u);

    // And the next end asks both.
    segmap->signal(SIGINT);
    EXPECT_TRUE(eventually([&] { return display->windows("^LevRay$").size() == 2; }));
    segmap->signal(SIGINT);
    EXPECT_NE(segmap->wait(5s), -1);
    EXPECT_FALSE(fileExists("7F000101.PLM") || fileExists("7F000201.PLM"));
}

TEST_F(SegmapCommand, NoOnTheQuestionAtTheEndEndsTheSuiteWithoutAskingAgain) {
    segmap->signal(SIGINT);
    ASSERT_TRUE(answer("n")) << segmap->errors();
    EXPECT_EQ(segmap->wait(10s), 0) << segmap->errors();
    EXPECT_FALSE(fileExists("7F000101.PLM"));
}

}
}
