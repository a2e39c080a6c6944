// Template items and the server-launch protocol.
#include "services/launch/command_template.h"
#include "services/launch/server_launch.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

// Checks how server command lines are filled in from template items and then starts a real server
// task with them. The echoing server sends the device it was given back as its findings, so
// comparing the bytes covers the whole way there and back. Closing the server must end its task.
TEST(TemplateItem, OnlyTheFirstConversionIsFilledIn) {
    // The text contains "%s" itself, so a second formatting pass would show. In "-q%%%x" the pair
    // gives one percent sign and does not count as the conversion; in "%n%s%s%" the unsupported %n
    // stays and only the first %s is replaced.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // item, with the text "a%s", with the number 255
        {"-n%s", "-na%s", "-n255"},          {"-c%lu", "-ca%s", "-c255"}, {"-c%04X", "-c0a%s", "-c00FF"},
        {"-r%.1s!", "-ra!", "-r255!"},       {"-q", "-q", "-q"},          {"-q%%%x", "-q%a%s", "-q%ff"},
        {"%n%s%s%", "%na%s%s%", "%n255%s%"},
    };
    for (const auto& [item, withText, withNumber] : cases) {
        EXPECT_EQ(formatTemplateItem(item, "a%s"), withText);
        EXPECT_EQ(formatTemplateItem(item, 255), withNumber);
    }
    // A huge width is cut to one character past the limit, so the result still shows as too long.
    EXPECT_EQ(formatTemplateItem("%99999999999999999999999d", 1).size(), longestCommandLine + 1);
}

int echoingServer(const Launch& launch) {
    return runServer(launch, [](const tagDEVACCESS& device) { return GlobalBlock::copyOf(bytesOf(device)); });
}

TEST_F(DesktopTest, AServerReportsInTheFormOfItsMessageAndEndsWhenClosed) {
    registerProgram({"echoing", echoingServer});
    // Quotes, a space and something that looks like an option must come through the command line
    // unchanged.
    const tagDEVACCESS device{address("10.0.0.1"), 7, FixedText<52>() = "two \"words\" -n1.1.1.1"};
    Mailbox starter;
    for (const MessageId message : {WM_MAPFEED_MESSAGE, WM_SPAWNNTS}) {
        const HINSTANCE task = startServer("ECHOING.EXE", {message, 3, starter.window, device}, Show::Hidden);
        const MSG msg = starter.await(message).value();
        const ServerReply reply = readServerReply(msg);
        // The two messages pack their parameters differently: the findings handle is in the low
        // word for WM_SPAWNNTS and in the high word otherwise.
        const GlobalBlock findings(message == WM_SPAWNNTS ? lowWord(msg.lParam) : highWord(msg.lParam));
        EXPECT_EQ(reply.status, findings.handle());
        EXPECT_EQ(reply.index, 3);
        EXPECT_EQ(toBytes(findings.lock().bytes()), toBytes(bytesOf(device)));
        closeServer(reply);
        settle();
        EXPECT_FALSE(isTask(task));
    }
}

}
}
