// BOOTP through the whole program, and its reports of failed requests.
#include "boot_fixture.h"

namespace norvessa::test {
namespace {

constexpr size_t ciaddr = 12, yiaddr = 16, giaddr = 24, sname = 44;

/// The table's escape character stands for itself when doubled.
std::string inTable(const std::string& hostPath) {
    std::string written;
    for (const char c : hostPath)
        written += c == '/' ? "//" : std::string(1, c);
    return written;
}

class Bootp : public BootTest {
protected:
    void SetUp() override {
        const std::string deep = "C:\\TFTP\\" + std::string(70, 'd'), name(60, 'n');
        std::filesystem::create_directory(hostPath(deep));
        put(deep + "\\" + name, "");
        put("C:\\TFTP\\one.img", "image");
        std::filesystem::create_directory(hostPath("C:\\TFTP\\sub"));
        put(tableFile, "one|ht=1|ha=0A3C7E000001|ip=10.0.0.2|hd=C:\\TFTP|bf=one.img|dt=hub|av=2.1\r\n"
                       "two|ht=1|ha=0A3C7E000002|ip=10.0.0.3\r\n"
                       "own|ht=1|ha=0A3C7E000003|ip=10.0.0.1\r\n"
                       "far|ht=1|ha=0A3C7E000004|ip=10.0.0.4|hd=" +
                           deep + "|bf=" + name + "\r\n" +
                           "up|ht=1|ha=0A3C7E000005|ip=10.0.0.5|hd=C:\\TFTP|bf=" + inTable(climbing) +
                           "\r\ngone|ht=1|ha=0A3C7E000006|ip=10.0.0.6|hd=C:\\TFTP|bf=" + inTable(missing) +
                           "\r\nhost|ht=1|ha=0A3C7E000000|ip=10.0.0.7|hd=C:\\TFTP|bf=" + inTable(inside) +
                           "\r\nbare|ht=1|ha=0A3C7E00000A|ip=10.0.0.10|bf=one.img\r\n"
                           "folder|ht=1|ha=0A3C7E00000B|ip=10.0.0.11|bf=TFTP\\one.img\r\n");
        startServer();
    }

    Peer client{"10.0.0.2", 68};
    // Host paths that an operator may write into the table.
    const std::string climbing = (home.path() / "TFTP/sub/../one.img").native(),
                      missing = (home.path() / "TFTP/missing.img").native(),
                      inside = (home.path() / "TFTP/sub/../one.img").lexically_normal().native();
};

TEST_F(Bootp, AnswersByBroadcastByAddressAndThroughAGateway) {
    Endpoint sentTo;
    net->tap = [&](auto& packet) { return sentTo = packet.to, true; };
    const std::string reply = client.ask(bootpPort, bootRequest(1));
    ASSERT_EQ(reply.size(), 300u);
    EXPECT_EQ(toHex(asBytes(reply).first(34)),
              "02010600DEADBEEF00000000000000000A0000020A0000010A0000010A3C7E000001");
    EXPECT_STREQ(reply.c_str() + sname, "Norvessa for Windows");
    EXPECT_EQ(sentTo.address, broadcastAddress);
    EXPECT_THAT(
        log(),
        HasSubstr("BOOTP: Replied to 10.0.0.2(one), file C:\\TFTP\\one.img, agent V2.1, device hub\r\n"));

    EXPECT_EQ(fileOf(client.ask(bootpPort, patched(bootRequest(9), ciaddr, "0A000002"))),
              "C:\\TFTP\\one.img");
    EXPECT_EQ(sentTo.address, 0x0A000002u);

    Peer gateway("10.0.0.9", 67);
    const std::string relayed = gateway.ask(bootpPort, patched(bootRequest(1), giaddr, "0A000009"));
    EXPECT_EQ(toHex(asBytes(relayed).subspan(yiaddr, 12)), "0A0000020A0000010A000009");
    gateway.send(bootpPort, relayed);
    EXPECT_EQ(client.receive(), "") << "a reply for another relay is not passed on";
    const std::string ours = patched(relayed, giaddr, "0A000001");
    gateway.send(bootpPort, ours);
    EXPECT_EQ(client.receive(), ours) << "another server's reply to our relaying is passed on";
}

TEST_F(Bootp, NamesOnlyFilesThatExistLieInsideAndFit) {
    std::filesystem::create_symlink("../nmcore.ini", hostPath("C:\\TFTP\\link"));
    const std::pair<std::string, std::string> cases[] = {
        {bootRequest(1, "sunboot14"), "C:\\TFTP\\one.img"},
        {bootRequest(1, "410h21.img"), "C:\\TFTP\\410h21.img"},
        {bootRequest(2, "\\TFTP\\one.img"), "\\TFTP\\one.img"},
        {bootRequest(2), ""},
        {bootRequest(2, "one.img"), "no reply"},
        {bootRequest(1, "missing\n"), "no reply"},
        {bootRequest(1, "..\\nmcore.ini"), "no reply"},
        {bootRequest(1, "\\nmcore.ini"), "no reply"},
        {bootRequest(1, "link"), "no reply"},
        {bootRequest(1, std::string(128, 'x')), "no reply"},
        {bootRequest(3), "no reply"},
        {bootRequest(4), "no reply"},
        {bootRequest(1).substr(0, 236), "C:\\TFTP\\one.img"},
        {bootRequest(1).substr(0, 235), "no reply"},
        {patched(bootRequest(1), 1, "C8"), "no reply"},
    };
    for (const auto& [packet, file] : cases)
        EXPECT_EQ(fileOf(client.ask(bootpPort, packet)), file) << "case " << &packet - &cases[0].first;
    for (const char* line :
         {"file \"two.CFG\" not found, sending NULL", "not found: \"C:\\TFTP\\missing\\x0A\"",
          "Trying to use your own IP for 0A3C7E 000003 !!", "path too long"})
        EXPECT_THAT(log(), HasSubstr(line));
}

TEST_F(Bootp, TheTablesHostPathsStandAsTheOperatorWroteThem) {
    EXPECT_EQ(fileOf(client.ask(bootpPort, bootRequest(0))), inside);
    EXPECT_EQ(fileOf(client.ask(bootpPort, bootRequest(6))), "");
    EXPECT_THAT(log(), HasSubstr("file \"" + missing + "\" not found, sending NULL"));
    // TFTP sends no file for a name that climbs, so the reply names none.
    EXPECT_EQ(fileOf(client.ask(bootpPort, bootRequest(5))), "");
}

TEST_F(Bootp, ARelativeFileIsNamedOnlyWhenTftpSendsItByThatName) {
    // The server's current directory is the home, TFTP's root is below it, and the device asks TFTP for the
    // name that the reply gives.
    Peer loader("10.0.0.3", 2000);
    for (const auto& [hardware, name, sent] :
         {std::tuple{"0A3C7E00000A", "one.img", true}, {"0A3C7E00000B", "TFTP\\one.img", false}}) {
        EXPECT_EQ(fileOf(client.ask(bootpPort, patched(bootRequest(0), 28, hardware))), sent ? name : "")
            << name;
        const std::string answer = loader.ask(tftpPort, "\0\1"s + name + "\0octet\0"s);
        EXPECT_EQ(answer.substr(0, 4), sent ? "\0\3\0\1"s : "\0\5\0\1"s) << name;
        if (sent)
            loader.send(loader.lastSender, "\0\4\0\1"s);
        sleepFor(1s); // Until the transfer has ended, BOOTP requests are dropped.
    }
}

TEST_F(Bootp, ATransferDropsOnlyTheRequestsThatComeAfterIt) {
    Peer loader("10.0.0.3", 2000);
    client.send(bootpPort, bootRequest(1));
    sleepFor(10ms);
    ASSERT_NE(loader.ask(tftpPort, "\0\1one.img\0octet\0"s), "");
    EXPECT_EQ(fileOf(client.receive()), "C:\\TFTP\\one.img");

    EXPECT_EQ(client.ask(bootpPort, bootRequest(1)), "");
    loader.send(loader.lastSender, "\0\4\0\1"s);
    EXPECT_EQ(client.receive(), "");
}

TEST_F(Bootp, AReportWaitsForEveryProgramButNotForEver) {
    Mailbox one, two;
    client.ask(bootpPort, bootRequest(7));
    EXPECT_FALSE(one.await(WM_NMS_CONFIG_REQUEST, 1s)) << "nobody is registered";
    REGISTERCONFIGDEVICE(one.window);
    REGISTERCONFIGDEVICE(two.window);

    client.send(bootpPort, patched(bootRequest(7), giaddr, "0A000009"));
    const tagDESCREQ report = acknowledge(one);
    EXPECT_EQ(toHex(bytesOf(report).first(11)), "0A3C7E0000070100000000");
    EXPECT_EQ(report.message.view(), "hardware type and(or) address not found: 0A3C7E000007");
    EXPECT_EQ(toHex(bytesOf(report).subspan(523, 4)) + toHex(bytesOf(report).subspan(655, 4)),
              "010001000A000009");

    client.send(bootpPort, bootRequest(8));
    EXPECT_FALSE(one.await(WM_NMS_CONFIG_REQUEST, 2s));
    acknowledge(two);
    EXPECT_EQ(acknowledge(one).hardwareAddress[5], 8);

    client.send(bootpPort, bootRequest(9));
    EXPECT_FALSE(one.await(WM_NMS_CONFIG_REQUEST, 4900ms));
    EXPECT_EQ(acknowledge(one).hardwareAddress[5], 9);
}

}
}
