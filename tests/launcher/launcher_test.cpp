// The commands, as real processes.
#include "platform/files.h"
#include "platform/text.h"
#include "support/process.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace norvessa::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class Commands : public testing::Test {
protected:
    Process rig(const std::string& what) { return Process({buildPath("tests/bin/rig"), what}, environment); }
    Finished norvessa(std::vector<std::string> words) {
        words.insert(words.begin(), suiteCommand("norvessa"));
        return run(words, environment, folder.path());
    }
    Finished import(const std::string& csv) {
        EXPECT_TRUE(replaceHostFile(folder.path() / "in.csv", csv));
        return norvessa({"devices", "import", "in.csv"});
    }
    /// Presses the key on the box until the process has ended.
    static bool answer(const VirtualDisplay& display, const std::string& box, const std::string& key,
                       Process& process) {
        display.xdotool({"windowfocus", "--sync", box});
        return eventually([&] {
            return display.xdotool({"key", key}).status == 0 && process.wait(200ms) >= 0;
        });
    }
    static bool prints(Process& process, std::string_view text) {
        return eventually([&] { return contains(process.output(), text); });
    }

    TemporaryFolder folder;
    Process::Environment environment{{"NORVESSA_HOME", folder.path() / "home"}};
};

TEST_F(Commands, ALaterCommandRunsInTheDesktopAndGetsItsOwnStatusAndOutput) {
    Process desktop = rig("stay");
    ASSERT_TRUE(prints(desktop, "staying"));
    EXPECT_EQ(rig("42").wait(), 42);
    Process asker = rig("ask");
    EXPECT_EQ(asker.wait(), int(BoxAnswer::No));
    EXPECT_EQ(asker.errors(), "Question: Go on?\n");
    EXPECT_EQ(norvessa({"stop"}).status, 0);
    EXPECT_EQ(desktop.wait(), 0);
    EXPECT_THAT(desktop.output(), HasSubstr("closing"));
}

TEST_F(Commands, AKilledDesktopBlocksNothingAndRacingCommandsShareOne) {
    {
        Process killed = rig("stay");
        ASSERT_TRUE(prints(killed, "staying"));
    }
    Process one = rig("stay"), two = rig("stay");
    ASSERT_TRUE(prints(one, "staying") && prints(two, "staying"));
    const std::string desktop = splitWords(one.output())[2];
    EXPECT_EQ(splitWords(two.output())[2], desktop);
    (desktop == std::to_string(one.id()) ? one : two).signal(SIGTERM);
    EXPECT_EQ(one.wait(), 0);
    EXPECT_EQ(two.wait(), 0);
}

TEST_F(Commands, ARestartedProgramKeepsItsCommandAndTheDesktopAlive) {
    Process desktop = rig("stay");
    ASSERT_TRUE(prints(desktop, "staying"));
    EXPECT_EQ(rig("restart").wait(), 0);
    EXPECT_EQ(desktop.wait(1s), -1);
    desktop.signal(SIGINT);
    EXPECT_EQ(desktop.wait(), 0);
}

TEST_F(Commands, InterruptingALaterCommandClosesItsProgramRatherThanItsTranslator) {
    Process desktop = rig("stay");
    ASSERT_TRUE(prints(desktop, "staying"));
    Process later = rig("translate");
    ASSERT_TRUE(prints(later, "staying"));
    later.signal(SIGTERM);
    EXPECT_TRUE(prints(desktop, "closing"));
    norvessa({"stop"});
    EXPECT_EQ(desktop.wait(), 0);
}

/// The commands on a display of their own, where a box stays open until it is answered.
class CommandsOnADisplay : public Commands {
protected:
    CommandsOnADisplay() { environment["DISPLAY"] = display.name(); }

    const VirtualDisplay display;
};

TEST_F(CommandsOnADisplay, OtherTasksRunOnWhileABoxIsOnTheScreen) {
    Process desktop = rig("stay");
    ASSERT_TRUE(prints(desktop, "staying"));
    Process asker = rig("ask");
    const std::string box = display.awaitWindow("^Question$");
    ASSERT_NE(box, "") << desktop.errors();
    EXPECT_TRUE(prints(asker, "tick\ntick\ntick\ntick\ntick\n"));
    EXPECT_TRUE(answer(display, box, "alt+y", asker));
    EXPECT_EQ(asker.wait(), int(BoxAnswer::Yes));
    norvessa({"stop"});
    EXPECT_EQ(desktop.wait(), 0) << desktop.errors();
}

TEST_F(Commands, AnEndThatAProgramKeepsIsAskedOnceEvenWhenAnotherAsksForItMeanwhile) {
    Process desktop = rig("stay");
    ASSERT_TRUE(prints(desktop, "staying"));
    Process keeper = rig("keep"), requester = rig("request");
    ASSERT_TRUE(prints(keeper, "keeping") && prints(requester, "requesting"));
    const Finished stop = norvessa({"stop"});
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.errors, "norvessa: a program keeps the suite running\n");
    EXPECT_EQ(desktop.wait(2s), -1) << "the end that the closing window asked for was the one refused";
    EXPECT_EQ(keeper.output(), fmt::format("keeping as {}\nasked\n", splitWords(keeper.output())[2]));
    EXPECT_EQ(requester.wait(), 0);
    desktop.signal(SIGINT);
    EXPECT_EQ(desktop.wait(), 0);
}

TEST_F(CommandsOnADisplay, AStopAndALaterCommandSayThatAQuestionHoldsTheEndAndGiveUpAfterAMinute) {
    Process desktop = rig("stay");
    ASSERT_TRUE(prints(desktop, "staying"));
    Process keeper = rig("keepask");
    ASSERT_TRUE(prints(keeper, "keeping"));
    Process stop({suiteCommand("norvessa"), "stop"}, environment);
    const std::string box = display.awaitWindow("^Keeping$");
    ASSERT_NE(box, "") << desktop.errors();
    EXPECT_TRUE(eventually([&] { return contains(stop.errors(), "waits for an answer"); })) << stop.errors();
    Process later = rig("42");

    EXPECT_EQ(stop.wait(70s), 1);
    EXPECT_THAT(stop.errors(), HasSubstr("norvessa: the desktop has not ended after 60 s\n"));
    EXPECT_EQ(later.wait(10s), 1);
    EXPECT_THAT(later.errors(), HasSubstr("its desktop is ending and waits for the answer to a question"));
    EXPECT_EQ(desktop.wait(1s), -1) << "the question is still open";

    EXPECT_TRUE(answer(display, box, "alt+n", desktop));
    EXPECT_EQ(desktop.wait(), 0) << desktop.errors();
}

TEST_F(Commands, AStopWhereNoDesktopHasBeenLeavesTheHomeAsItIs) {
    const auto home = folder.path() / "home";
    for (int round = 0; round < 2; ++round) {
        const Finished stop = norvessa({"stop"});
        EXPECT_EQ(std::tuple(stop.status, stop.errors), std::tuple(0, "norvessa: no desktop is running\n"));
        EXPECT_EQ(std::filesystem::exists(home), round == 1);
        EXPECT_FALSE(std::filesystem::exists(home / "desktop.lock"));
        std::filesystem::create_directory(home);
    }
}

TEST_F(Commands, TenThousandDevicesRoundTripWithoutTheirCommunities) {
    const std::string header = "address,class,name,timeout,poll_interval,poll_method,representative\n";
    std::string full = "address,class,name,timeout,poll_interval,poll_method,representative,read_community\n";
    std::string listed = header;
    for (int i = 0; i < 10000; ++i) {
        const auto row = fmt::format("127.1.{}.{},BOX,\"hub, \"\"{}\"\"\",{}", i / 250, i % 250 + 1, i,
                                     i % 2      ? "3,20,echo,"
                                     : i % 1000 ? ",,,"
                                                : ",60,snmp,yes");
        full += row + ",secret\r\n";
        listed += row + "\n";
    }
    ASSERT_EQ(import(full).status, 0);
    EXPECT_TRUE(norvessa({"devices", "list"}).output == listed);
    ASSERT_EQ(import(listed).status, 0);
    EXPECT_TRUE(norvessa({"devices", "list"}).output == listed);
}

TEST_F(Commands, AListingThatIsCutShortFails) {
    std::string csv = "address,name\n";
    for (int i = 0; i < 1000; ++i)
        csv += fmt::format("127.1.{}.{},hub{}\n", i / 250, i % 250 + 1, i);
    ASSERT_EQ(import(csv).status, 0);
    EXPECT_EQ(
        run({"sh", "-c", "\"$0\" devices list >/dev/full", suiteCommand("norvessa")}, environment).status, 1);

    constexpr size_t pageSize = 4096;
    const auto file = folder.path() / "home/devices.db";
    std::string stored = readHostFile(file).value();
    stored.replace(stored.find("hub500") / pageSize * pageSize, pageSize, pageSize, '\xFF');
    ASSERT_TRUE(replaceHostFile(file, stored));
    const Finished listing = norvessa({"devices", "list"});
    EXPECT_EQ(listing.status, 1);
    EXPECT_THAT(listing.errors, HasSubstr("malformed"));
}

TEST_F(Commands, ABadRowIsNamedAndNothingIsImported) {
    const std::string empty = norvessa({"devices", "list"}).output;
    for (const char* row : {"127.0.0.300,,", ",BOX,", "127.0.0.2,BIG BOX,", "127.0.0.2,,secret",
                            "127.0.0.2,,0", "127.0.0.2,,1,extra", "127.0.0.2,\"BOX,"}) {
        const Finished result = import(fmt::format("address,class,timeout\n127.0.0.1\n\n{}\n", row));
        EXPECT_EQ(result.status, 1) << row;
        EXPECT_THAT(result.errors, AllOf(HasSubstr("line 4"), Not(HasSubstr("secret")))) << row;
    }
    EXPECT_EQ(norvessa({"devices", "list"}).output, empty);
}

TEST_F(Commands, ACtrlZBeforeTheEndOfTheFileIsABadRowAndOneThatEndsItIsNot) {
    const std::string empty = norvessa({"devices", "list"}).output;
    for (const char* csv : {"192.0.2.1,BOX,O\x1Ane\r\n192.0.2.2,BOX,Two\r\n", "192.0.2.1,BOX,One\r\n\x1A\r\n",
                            "192.0.2.1,BOX,One\r\n\x1A"
                            "192.0.2.2,BOX,Two\r\n"}) {
        const Finished result = import(fmt::format("address,class,name\r\n{}", csv));
        EXPECT_EQ(result.status, 1) << escapeForLog(csv);
        EXPECT_THAT(result.errors, HasSubstr("Ctrl-Z")) << escapeForLog(csv);
        EXPECT_THAT(result.output, Not(HasSubstr("imported"))) << escapeForLog(csv);
    }
    EXPECT_EQ(norvessa({"devices", "list"}).output, empty);
    const Finished ended = import("address,class,name\r\n192.0.2.1,BOX,One\r\n192.0.2.2,BOX,Two\r\n\x1A\x1A");
    EXPECT_EQ(ended.status, 0) << ended.errors;
    EXPECT_THAT(ended.output, HasSubstr("2 devices imported"));
}

TEST_F(Commands, APlatformObjectTakesOnlyANameAndTypeThatTheDevicesListingReadsBack) {
    // HOSTLINK copies both into the device database, whose listing the import must read again.
    for (const auto& [type, name] : {std::pair("BOX", "O\x1Ane"), std::pair("BOX", "tab\tbed"),
                                     std::pair("BOX", "a\rb"), std::pair("BO\x1AX", "hub")}) {
        const Finished added = norvessa({"host", "add", "192.0.2.9", type, name});
        EXPECT_EQ(added.status, 1) << escapeForLog(name) << escapeForLog(type);
        EXPECT_THAT(added.errors, HasSubstr("printable")) << escapeForLog(name) << escapeForLog(type);
    }
    EXPECT_THAT(norvessa({"host", "list"}).output, Not(HasSubstr("192.0.2.9")));
    EXPECT_EQ(norvessa({"host", "add", "192.0.2.9", "BOX", "Hub one"}).status, 0);
}

TEST_F(Commands, AnAddressNamedTwiceIsRefusedWithBothLines) {
    const std::string empty = norvessa({"devices", "list"}).output;
    for (const char* again : {"127.0.0.2", "127.0.0.02"}) {
        const Finished result =
            import(fmt::format("address,name\n127.0.0.2,first\n127.0.0.3,other\n\n{},second\n", again));
        EXPECT_EQ(result.status, 1) << again;
        EXPECT_THAT(result.errors, HasSubstr("in.csv, lines 2 and 5: ")) << again;
        EXPECT_THAT(result.errors, HasSubstr("nothing was imported")) << again;
        EXPECT_THAT(result.output, Not(HasSubstr("imported"))) << again;
    }
    EXPECT_EQ(norvessa({"devices", "list"}).output, empty);
}

}
}
