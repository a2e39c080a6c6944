// The segmap command on a real display and real sockets.
#include "map_test.h"
#include "platform/text.h"
#include "support/process.h"

namespace norvessa::test {
namespace {

TEST_F(RealDesktopTest, TheSegmapCommandSavesWhatTheOperatorDragged) {
    ASSERT_TRUE(enterNetworkNamespace());
    simnet::Agents agents;
    const simnet::FlatNetwork flat(campus);
    flat.publish(agents);
    ASSERT_TRUE(replaceFile("campus.csv", flat.deviceList()));
    const VirtualDisplay display;
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}, {"DISPLAY", display.name()}};
    ASSERT_EQ(
        run({suiteCommand("norvessa"), "devices", "import", hostPath("campus.csv")}, environment).status, 0);
    Process segmap({suiteCommand("segmap"), "-n127.0.1.1"}, environment);
    const std::string frame = display.awaitWindow("^Flat Network View");
    ASSERT_NE(frame, "") << segmap.errors();
    // The bridges go on the poll list when the map is built.
    ASSERT_TRUE(eventually([&] {
        return contains(run({suiteCommand("norvessa"), "devices", "list"}, environment).output, "snmp");
    }));

    display.xdotool(
        splitWords("mousemove --window " + frame + " 36 56 mousedown 1 mousemove_relative 400 30 mouseup 1"));
    // Edit > Include All, Map > Save. With no window manager, keys are lost while a menu opens or closes.
    std::string dialog;
    for (int attempt = 0; attempt < 4 && dialog.empty(); ++attempt) {
        for (const char* key : {"alt+e", "a", "alt+m", "s"})
            display.xdotool({"windowfocus", "--sync", frame, "sleep", "0.3", "key", key});
        dialog = display.awaitWindow("^Save Map File");
    }
    ASSERT_NE(dialog, "");
    ASSERT_TRUE(eventually([&] {
        display.xdotool({"windowfocus", dialog, "key", "Return"});
        return fileExists("7F000101.PLM");
    }));
    run({suiteCommand("norvessa"), "stop"}, environment);
    EXPECT_EQ(segmap.wait(), 0) << segmap.errors();

    const MapModel saved = std::get<MapFile>(parseMapFile(asBytes(*readFile("7F000101.PLM")))).map.model;
    EXPECT_EQ(std::tuple(saved.segments.size(), saved.bridges.size(), saved.switches.size()),
              std::tuple(9u, 8u, 2u));
    EXPECT_EQ(saved.segments.at(0).place, (Point{418, 48}));
}

}
}
