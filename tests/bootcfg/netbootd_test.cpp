// NETBOOTD's start, window and menu.
#include "boot_fixture.h"
#include "support/widgets.h"

#include <QListWidget>

namespace norvessa::test {
namespace {

/// A private file of ours, "secret" in the home, and a link to it that another user left as `name` in the
/// shared folder "shared" of the home; empty when it could not be made.
std::filesystem::path plantedLinkToASecret(std::string_view name, std::string_view content) {
    const std::filesystem::path secret = homeDirectory() / "secret";
    makeSharedFolder(homeDirectory() / "shared");
    return replaceHostFile(secret, content, FileAccess::Private) &&
                   plantLink(secret, homeDirectory() / "shared" / name)
               ? secret
               : std::filesystem::path();
}

TEST_F(BootTest, AFailedStartSaysWhichPortAndWhy) {
    for (const uint16_t port : {67, 69}) {
        const Peer squatter("0.0.0.0", port);
        EXPECT_NE(netbootdProgram().main({}), 0);
        EXPECT_THAT(boxes->texts().back(),
                    HasSubstr("port " + std::to_string(port) + ": Address already in use"));
    }
}

TEST_F(BootTest, ALogThatAnotherUserLinkedToAFileOfOursIsNotStarted) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a link as another user";
    const std::filesystem::path secret = plantedLinkToASecret("netbootd.out", "ours");
    ASSERT_FALSE(secret.empty());
    ASSERT_TRUE(setCurrentDirectory("C:\\shared"));
    EXPECT_EQ(startServer(), 0);
    EXPECT_THAT(boxes->texts(), ElementsAre("Unable to open logging files. Exiting"));
    EXPECT_EQ(readHostFile(secret), "ours");
}

TEST_F(BootTest, ABootTableThatAnotherUserLinkedToAFileOfOursIsNotRead) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a link as another user";
    // Lines that are no entries are logged as they stand, so whatever the table reads may end in the log.
    const std::filesystem::path secret = plantedLinkToASecret("bootptab.txt", "top_secret\n");
    ASSERT_FALSE(secret.empty());
    setSetting(winIni, "NETBOOTD", "BootpFile", "C:\\shared\\bootptab.txt");
    ASSERT_NE(startServer(), 0);
    EXPECT_THAT(log(), HasSubstr("error opening"));
    EXPECT_THAT(log(), Not(HasSubstr("top_secret")));

    // The table of the folder's owner, through a link of theirs, is read as ever.
    std::filesystem::remove(home.path() / "shared" / "bootptab.txt");
    std::filesystem::create_symlink(secret, home.path() / "shared" / "bootptab.txt");
    sendMessage(findWindowByClass(bootServerClass), WM_CLOSE, 0, 0);
    ASSERT_NE(startServer(), 0);
    EXPECT_THAT(log(), HasSubstr("bad hostname: \"top_secret\""));
}

TEST_F(BootTest, TheLogMenuChoosesDestinations) {
    const HWND server = startServer();
    EXPECT_THAT(log(), testing::ContainsRegex("^(Tue|Wed) 11-1[45]-23  [0-9:]{8}  BOOTP: reading "));
    struct Step {
        ServerCommand command;
        bool toWindow, toFile, logo, marked;
    };
    constexpr Step steps[] = {
        {CmdLogToBoth, true, false, true, false},   {CmdLogToBoth, true, true, false, true},
        {CmdLogToWindow, true, false, false, true}, {CmdLogToFile, false, true, true, true},
        {CmdLogToFile, false, false, true, false},  {CmdLogOff, false, false, true, true}};
    Peer client("10.0.0.2", 2000);
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        click(server, step.command);
        const int lines = ui::listCount(server, LogList);
        const std::string file = log();
        client.ask(tftpPort, "\0\1gone\0octet\0"s);
        EXPECT_EQ(ui::listCount(server, LogList) > lines, step.toWindow);
        EXPECT_EQ(log() != file, step.toFile);
        EXPECT_EQ(ui::findControl<QWidget>(server, LogoArea)->isVisible(), step.logo);
        EXPECT_EQ(ui::isItemChecked(server, step.command), step.marked);
    }
    EXPECT_THAT(log(), HasSubstr("TFTP : Error Code = 1\r\nCan't open local file\r\n"));
}

TEST_F(BootTest, PurgesLinesAndReportsAnEditorThatCannotStart) {
    setSetting(winIni, "NETBOOTD", "Editor", "no-such-editor");
    const HWND server = startServer();
    ui::setListItems(server, LogList, {"1", "2", "3", "4", "5", "6", "7"});
    click(server, CmdPurgeTopHalf);
    ui::selectListItem(server, LogList, 1);
    click(server, CmdPurgeSelected);
    EXPECT_THAT(ui::listItems(server, LogList), ElementsAre("4", "6", "7"));

    boxes->answers = {BoxAnswer::Yes};
    click(server, CmdEditFile);
    EXPECT_EQ(boxes->texts().back(),
              " Cannot execute command: \"no-such-editor " + hostPath(tableFile).string() + "\"");
}

}
}
