// TFTP through the whole program, on the in-memory network.
#include "boot_fixture.h"

#include <sys/stat.h>

namespace norvessa::test {
namespace {

namespace fs = std::filesystem;

std::string packet(uint16_t opcode, uint16_t number, std::string_view rest = "") {
    return std::string(asText(ByteWriter().u16Be(opcode).u16Be(number).bytes(asBytes(rest)).data()));
}
std::string data(size_t block, std::string_view bytes) {
    return packet(3, block, bytes);
}
std::string ack(size_t block) {
    return packet(4, block);
}
std::string error(uint16_t code, const std::string& text) {
    return packet(5, code, text + '\0');
}
std::string rrq(const std::string& name, const std::string& mode = "octet") {
    return "\0\1"s + name + '\0' + mode + '\0';
}
std::string wrq(const std::string& name, const std::string& mode = "octet") {
    return rrq(name, mode).replace(1, 1, "\2");
}

class Tftp : public BootTest {
protected:
    void SetUp() override {
        put("C:\\TFTP\\file", content);
        server = startServer();
    }

    std::string reply(std::string_view bytes) { return client.ask(client.lastSender, bytes); }

    /// Sends until the packet that starts with `header` comes, as a client with a time-out of 3 s does.
    std::string exchange(Endpoint to, const std::string& sent, const std::string& header) {
        for (int tries = 0; tries < 30; ++tries) {
            client.send(to, sent);
            for (std::string got; !(got = client.receive(3s)).empty();)
                if (got.starts_with(header))
                    return got;
        }
        throw std::runtime_error("the transfer stalled");
    }

    std::string download(const std::string& request) {
        std::string file, got = exchange(tftpPort, request, data(1, ""));
        const Endpoint transfer = client.lastSender;
        size_t block = 1;
        for (; file += got.substr(4), got.size() == 516; ++block)
            got = exchange(transfer, ack(block), data(block + 1, ""));
        client.ask(transfer, ack(block));
        return file;
    }

    void upload(const std::string& request, std::string_view file) {
        exchange(tftpPort, request, ack(0));
        const Endpoint transfer = client.lastSender;
        for (size_t block = 1; (block - 1) * 512 <= file.size(); ++block)
            exchange(transfer, data(block, file.substr((block - 1) * 512, 512)), ack(block));
    }

    const std::string content = noise(1100);
    Peer client{"10.0.0.2", 2000};
    HWND server = 0;
};

TEST_F(Tftp, RefusesBadRequestsAndEveryPathThatLeadsOut) {
    fs::create_directories(hostPath("C:\\TFTP2"));
    fs::create_directory(hostPath("C:\\TFTP\\folder"));
    put("C:\\TFTP2\\x", "secret");
    fs::create_directory_symlink("../TFTP2", hostPath("C:\\TFTP\\out"));
    fs::create_symlink("../TFTP2/new", hostPath("C:\\TFTP\\dangling"));
    fs::create_symlink("../TFTP2/x", hostPath("C:\\TFTP\\link"));
    fs::create_symlink("loop", hostPath("C:\\TFTP\\loop"));
    ASSERT_EQ(::mkfifo(hostPath("C:\\TFTP\\pipe").c_str(), 0666), 0);
    for (const char* name : {"LINK",           "OUT\\X",
                             "loop",           "pipe",
                             "C:..\\x",        "C:WIN.INI",
                             "/../WIN.INI",    "gone/../out/x",
                             "..\\TFTP2\\x",   "folder/../file",
                             "D:\\TFTP\\file", "C:\\TFTP2\\x",
                             "\\TFTP2\\x",     "C:\\TFTP\\..\\WIN.INI",
                             "out/x",          "out/new",
                             "dangling",       "dangling/x",
                             "folder",         ""}) {
        EXPECT_EQ(client.ask(tftpPort, rrq(name)), error(1, "illegal path used")) << name;
        EXPECT_EQ(client.ask(tftpPort, wrq(name)), error(2, "illegal path used")) << name;
    }
    ASSERT_TRUE(replaceFile("C:\\TFTP\\private", "x", FileAccess::Private));
    const std::pair<std::string, std::string> cases[] = {
        {rrq(hostPath("C:\\TFTP2\\x")), error(1, "file not found")},
        {rrq("private"), error(2, "not readable by world")},
        {wrq("nowhere/x"), error(2, "unable to open file for write")},
        {rrq("file", "mail"), error(4, "bad transfer mode specified")},
        {"\0\1file\0octet"s, error(4, "bad transfer mode specified")},
        {"\0\1file"s, error(4, "bad file name specified")},
        {wrq(std::string(80, 'x')), error(4, "bad file name specified")},
        {ack(1), error(4, "bad opcode received")},
        {"", ""},
    };
    for (const auto& [request, answer] : cases)
        EXPECT_EQ(client.ask(tftpPort, request), answer);
    // Links that lead from the root to a file below it lead there still.
    fs::create_symlink("folder/../file", hostPath("C:\\TFTP\\inner"));
    fs::create_symlink(hostPath("C:\\TFTP\\file"), hostPath("C:\\TFTP\\folder\\absolute"));
    for (const std::string& name : {"FILE"s, "/file"s, "c:\\tftp\\file"s, hostPath("C:\\TFTP\\file").string(),
                                    "inner"s, "folder/absolute"s})
        EXPECT_EQ(download(rrq(name, "Image") + "blksize\0"
                                                "1428\0"s),
                  content)
            << name;
    upload(wrq("folder/absolute"), "new");
    EXPECT_EQ(readFile("C:\\TFTP\\file"), "new");
    EXPECT_TRUE(fs::is_symlink(hostPath("C:\\TFTP\\folder\\absolute")));
}

TEST_F(Tftp, ARootThatAnotherUserLinkedToAFolderOfOursLeadsNowhere) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a link as another user";
    sendMessage(server, WM_CLOSE);
    const fs::path hidden = home.path() / "private", shared = home.path() / "shared";
    fs::create_directory(hidden);
    fs::permissions(hidden, fs::perms::owner_all);
    ASSERT_TRUE(replaceHostFile(hidden / "seen", "hidden"));
    makeSharedFolder(shared);
    ASSERT_TRUE(plantLink(hidden, shared / "tftp"));
    setSetting(winIni, "NETBOOTD", "ROOTDIR", (shared / "tftp").string() + "/");
    startServer();
    EXPECT_EQ(client.ask(tftpPort, rrq("seen")), error(1, "illegal path used"));
    EXPECT_EQ(client.ask(tftpPort, wrq("planted")), error(2, "illegal path used"));
    EXPECT_FALSE(fs::exists(hidden / "planted"));

    // Through a link of our own it serves as ever.
    sendMessage(findWindowByClass(bootServerClass), WM_CLOSE);
    fs::remove(shared / "tftp");
    fs::create_symlink(hidden, shared / "tftp");
    startServer();
    EXPECT_EQ(download(rrq("seen")), "hidden");
}

TEST_F(Tftp, WithoutARootItServesOnlyTheHomesFolder) {
    sendMessage(server, WM_CLOSE);
    setSetting(winIni, "NETBOOTD", "ROOTDIR", "JUNK");
    startServer();
    EXPECT_THAT(log(), HasSubstr("ROOTDIR is not set"));
    EXPECT_EQ(client.ask(tftpPort, rrq("C:\\image.txt")), error(1, "illegal path used"));
    EXPECT_EQ(download(rrq("file")), content);
}

TEST_F(Tftp, AMissingFileIsReportedWithTheClientsHardwareAddress) {
    sendMessage(server, WM_CLOSE);
    put(tableFile, "one|ht=1|ha=0A3C7E000001|ip=10.0.0.2\n");
    startServer();
    Mailbox program;
    REGISTERCONFIGDEVICE(program.window);
    client.send(tftpPort, rrq("gone"));
    const tagDESCREQ report = acknowledge(program);
    EXPECT_EQ(toHex(bytesOf(report).first(11)), "0A3C7E000001000A000002");
    EXPECT_EQ(report.message.str() + ": " + report.fileName.str(), "File not found: C:\\TFTP\\gone");
}

TEST_F(Tftp, NetasciiPairsSurviveABlockBoundary) {
    const std::string start(511, 'x');
    put("C:\\TFTP\\text", start + "\na\r\nb\rc\r");
    EXPECT_EQ(download(rrq("text", "netascii")), start + "\r\na\r\nb\r\0c\r\0"s);
    upload(wrq("text", "netascii"), start + "\r\0a\r\nb"s);
    EXPECT_EQ(readFile("C:\\TFTP\\text"), start + "\ra\r\nb");
}

TEST_F(Tftp, RetransmitsOnTheClockWhateverStraysArrive) {
    std::vector<int> seconds;
    const Millis start = now();
    net->tap = [&](auto& sent) {
        if (sent.to.port == 2000)
            seconds.push_back((now() - start) / 1s);
        return true;
    };
    client.ask(tftpPort, rrq("file"));
    const Endpoint transfer = client.lastSender;
    client.receive(3s);
    EXPECT_EQ(reply(ack(1)), data(2, content.substr(512, 512)));
    Peer stranger("10.0.0.3", 3000), otherPort("10.0.0.2", 3000);
    sleepFor(1500ms);
    EXPECT_EQ(stranger.ask(transfer, "x"), error(5, "Sorry, wasn't talking to you!"));
    EXPECT_EQ(otherPort.ask(transfer, ack(2)), error(5, "unexpected socket number"));
    client.send(transfer, ack(1));
    client.send(transfer, "");
    EXPECT_EQ(stranger.ask(tftpPort, rrq("file")), "") << "one transfer at a time";
    for (int i = 0; i < 4; ++i)
        client.receive(1min);
    EXPECT_EQ(client.receive(1min), error(0, "timeout on receive"));
    EXPECT_THAT(seconds, ElementsAre(0, 2, 2, 4, 8, 16, 32, 62));
    EXPECT_EQ(stranger.ask(tftpPort, rrq("file")).size(), 516u);
}

TEST_F(Tftp, AFailedUploadLeavesTheOldFile) {
    const auto files = [] { return std::ranges::distance(fs::directory_iterator(hostPath("C:\\TFTP"))); };
    const auto filesBefore = files();
    const std::pair<std::string, std::string> endings[] = {
        {data(3, ""), error(4, "block num > expected")},
        {"x", error(0, "bad tftp packet length")},
        {data(2, noise(513)), error(0, "bad tftp packet length")},
        {error(3, "full"), ""}};
    for (const auto& [ending, answer] : endings) {
        EXPECT_EQ(client.ask(tftpPort, wrq("file")), ack(0));
        EXPECT_EQ(reply(data(1, noise(512))), ack(1));
        EXPECT_EQ(reply(data(1, noise(512))), ack(1));
        EXPECT_EQ(reply(ending), answer);
    }
    client.ask(tftpPort, wrq("file"));
    postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN);
    settle();
    EXPECT_EQ(findTask("netbootd"), 0) << "a shutdown interrupts the wait";
    EXPECT_EQ(readFile("C:\\TFTP\\file"), content);
    EXPECT_EQ(files(), filesBefore);
}

TEST_F(Tftp, AnEndOfTheSuiteStopsAnUploadThatTheClientKeepsGoing) {
    exchange(tftpPort, wrq("file"), ack(0));
    const Endpoint transfer = client.lastSender;
    const auto ended = std::make_shared<std::optional<Millis>>(); // The task may outlive a failed test.
    const Millis start = now();
    startTask("end", [=] {
        EXPECT_EQ(askToEndSuite(), 0);
        EXPECT_EQ(shutDownSuite(), 0);
        *ended = now() - start;
        return 0;
    });
    // A slow client: a block every two seconds, each in time, for as long as the server takes them.
    for (size_t block = 1; block <= 300 && findTask("netbootd") != 0; ++block) {
        client.send(transfer, data(block, noise(512)));
        sleepFor(2s);
        while (!client.receive(0ms).empty()) {
        }
    }
    EXPECT_EQ(findTask("netbootd"), 0);
    ASSERT_TRUE(ended->has_value()) << "the end waits for the whole upload";
    EXPECT_LT(**ended, 30s);
    EXPECT_EQ(readFile("C:\\TFTP\\file"), content);
}

TEST_F(Tftp, FifteenStrayPacketsEndATransfer) {
    Peer stranger("10.0.0.3", 3000);
    client.ask(tftpPort, rrq("file"));
    for (int i = 0; i < 14; ++i)
        stranger.ask(client.lastSender, "x");
    EXPECT_EQ(client.receive(10ms), "");
    stranger.ask(client.lastSender, "x");
    EXPECT_EQ(client.receive(10ms), error(0, "timeout on receive"));
}

TEST_F(Tftp, LossAndDuplicationCorruptNothingAndNeverDoubleTheTraffic) {
    constexpr size_t blocks = 400;
    const std::string big = noise(blocks * 512 - 1);
    size_t fromServer = 0;
    net->conditions = {.loss = 0.05, .duplication = 0.2, .jitter = 5ms};
    net->tap = [&](auto& sent) {
        fromServer += sent.from.address == net->workstation;
        if (asText(sent.data) == ack(blocks))
            net->conditions = {}; // Nobody acknowledges the last acknowledgement.
        return true;
    };
    const auto lossy = net->conditions;
    upload(wrq("big"), big);
    EXPECT_LT(std::exchange(fromServer, 0), blocks * 3 / 2);
    sleepFor(2min);
    net->conditions = lossy;
    EXPECT_TRUE(download(rrq("big")) == big);
    EXPECT_LT(fromServer, blocks * 5 / 4);
}

TEST_F(Tftp, BlockNumbersWrap) {
    const std::string big = noise(65540 * 512);
    upload(wrq("big"), big);
    EXPECT_TRUE(download(rrq("big")) == big);
}

}
}
