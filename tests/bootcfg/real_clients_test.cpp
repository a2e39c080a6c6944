// The boot service with real clients, in a network namespace of the test's own.
#include "companions/marquell/marquell.h"
#include "dialog_steps.h"
#include "platform/descriptor.h"
#include "services/devdb/unitrecs.h"
#include "support/process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/fanotify.h>

namespace norvessa::test {
namespace {

/// The BOOTP client datagrams that arrive at one end of a veth pair, as the wire carries them.
class LinkTap {
public:
    struct Reply {
        uint16_t sourcePort;
        Ipv4 destination;
        std::string payload;
    };

    explicit LinkTap(const char* device)
        : socket_(::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_IP))) {
        sockaddr_ll link{};
        link.sll_family = AF_PACKET;
        link.sll_protocol = htons(ETH_P_IP);
        link.sll_ifindex = static_cast<int>(::if_nametoindex(device));
        if (!socket_ || ::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&link), sizeof link) != 0)
            throw std::system_error(errno, std::generic_category(), device);
    }

    /// The UDP datagrams to port 68 that have come so far.
    const std::vector<Reply>& replies() {
        uint8_t frame[2048];
        for (ssize_t size; (size = ::recv(socket_.get(), frame, sizeof frame, 0)) > 0;) {
            const ByteView datagram(frame, static_cast<size_t>(size));
            ByteReader ip(datagram);
            const size_t header = (ip.u8() & 0x0F) * 4u;
            ip.skip(8);
            const bool udp = ip.u8() == IPPROTO_UDP;
            ip.skip(6); // To the destination address.
            const Ipv4 destination = ip.u32Be();
            ip.skip(header - 20); // To the ports.
            const uint16_t from = ip.u16Be(), to = ip.u16Be();
            constexpr size_t udpHeader = 8;
            if (udp && to == 68 && ip.ok() && datagram.size() >= header + udpHeader)
                seen_.push_back(
                    {from, destination, std::string(asText(datagram.subspan(header + udpHeader)))});
        }
        return seen_;
    }

private:
    Descriptor socket_;
    std::vector<Reply> seen_;
};

/// Holds another process that opens one file until the test has done something meanwhile: a change that
/// would otherwise have to fall into a gap of microseconds.
class HeldOpening {
public:
    explicit HeldOpening(const std::filesystem::path& file)
        : watch_(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC)) {
        watching_ =
            watch_ && ::fanotify_mark(watch_.get(), FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, file.c_str()) == 0;
    }
    /// False where this user may not hold openings.
    bool watching() const { return watching_; }

    /// Waits for the file to be opened, runs `meanwhile`, then lets the opening go on. False when no one
    /// opened it in time.
    bool letThrough(const std::function<void()>& meanwhile, Millis timeout = 20s) {
        pollfd ready{watch_.get(), POLLIN, 0};
        fanotify_event_metadata event{};
        if (::poll(&ready, 1, static_cast<int>(timeout.count())) != 1 ||
            ::read(watch_.get(), &event, sizeof event) != sizeof event || event.fd < 0)
            return false;
        const Descriptor opened(event.fd);
        meanwhile();
        const fanotify_response allow{event.fd, FAN_ALLOW};
        return ::write(watch_.get(), &allow, sizeof allow) == sizeof allow;
    }

private:
    Descriptor watch_; ///< Closing it lets every opening that it holds go on.
    bool watching_ = false;
};

class RealClients : public BootTest {
protected:
    RealClients() : BootTest(Backend::Real) {}

    void SetUp() override {
        if (!enterNetworkNamespace())
            GTEST_SKIP() << "this user may not make a network namespace";
    }

    /// A link that leaves from 192.0.2.1, with the default route.
    void addLan() {
        for (const char* step :
             {"ip link add lan address 0a:3c:7e:00:00:01 type veth peer name far", "ip link set lan up",
              "ip link set far up", "ip address add 192.0.2.1/24 dev lan", "ip route add default dev lan"})
            ASSERT_EQ(run(splitWords(step)).errors, "");
    }
    Finished client(std::vector<std::string> words) { return run(std::move(words), {}, home.path()); }
    void tftp(const std::string& mode, const std::string& verb, const std::string& from,
              const std::string& to) {
        const Finished result = client({"tftp", "-l", "-m", mode, "127.0.0.1", "-c", verb, from, to});
        EXPECT_EQ(result.output + result.errors, "");
    }
};

TEST_F(RealClients, AnUnknownDeviceIsReportedConfiguredAndBooted) {
    addLan();
    const std::vector<std::string> bootpc{"bootpc", "--dev", "lan", "--returniffail"};
    registerProgram(marquell::marquellProgram());
    { // The address was that of the hardware that the device replaces.
        const DevDb db;
        ASSERT_TRUE(vSetDevAttr(db, findOrAddDevice(db, address("192.0.2.10")), DA_MACADDR,
                                MacAddress{0x0A, 0x3C, 0x7E, 0, 0, 9}));
    }
    const HWND oldServer = startServer();
    winExec("marquell");
    const HWND manager = findWindowByClass("Marquell");
    {
        const Process unknown(bootpc);
        ASSERT_TRUE(eventually([&] { return ui::listCount(manager, marquell::RequestList) == 1; }))
            << unknown.errors();
    }
    click(manager, marquell::ConfigureButton);
    ASSERT_TRUE(eventually(setupDialog));
    fillDialog(EthernetHub, "192.0.2.10");
    click(setupDialog(), ui::IDOK);
    ASSERT_TRUE(eventually([&] { return ui::listCount(manager, marquell::RequestList) == 0; }));
    EXPECT_FALSE(isWindow(oldServer));
    MacAddress stored;
    EXPECT_TRUE(
        vGetDevAttr(DevDb(), lGetDevRecByNetAddr(DevDb(), address("192.0.2.10")), DA_MACADDR, stored));
    EXPECT_EQ(toHex(stored), "0A3C7E000001");

    const Finished booted = client(bootpc);
    EXPECT_THAT(booted.output, HasSubstr("IPADDR='192.0.2.10'")) << booted.errors << log();
    EXPECT_THAT(booted.output, HasSubstr("BOOTFILE='C:?TFTP?dev.cfg'"));

    // bootpc prints a backslash as a question mark, so the exact name is taken from the wire.
    Peer device("0.0.0.0", 68);
    device.send({loopbackAddress, 67}, bootRequest(1));
    const std::string file = fileOf(device.receive(20s));
    tftp("octet", "get", file, "fetched");
    EXPECT_EQ(readFile("fetched"), readFile("C:\\TFTP\\dev.cfg")) << file;
    EXPECT_THAT(readFile("fetched").value_or(""), HasSubstr("ip-trap-receiver 192.0.2.1"));
}

TEST_F(RealClients, ARelayedReplyLeavesOnlyThroughTheRelaysLink) {
    addLan();
    // The relay's link, where the far end answers for 198.51.100.50; the far end of the default link answers
    // for the hosts that a reply might be routed to there.
    for (const char* step :
         {"ip link add lan2 type veth peer name far2", "ip link set far address 0a:3c:7e:00:00:02",
          "ip link set far2 address 0a:3c:7e:00:00:03", "ip link set lan2 up", "ip link set far2 up",
          "ip address add 198.51.100.1/24 dev lan2",
          "ip neigh add 198.51.100.50 lladdr 0a:3c:7e:00:00:03 dev lan2 nud permanent",
          "ip neigh add 192.0.2.66 lladdr 0a:3c:7e:00:00:02 dev lan nud permanent",
          "ip neigh add 203.0.113.77 lladdr 0a:3c:7e:00:00:02 dev lan nud permanent"})
        ASSERT_EQ(run(splitWords(step)).errors, "") << step;
    setSetting(winIni, "NETBOOTD", "Verbose", "Debug");
    LinkTap defaultLink("far"), relaysLink("far2");
    // Bound to one address each, so that they do not hear broadcasts.
    const Peer loopback("127.0.0.1", 68), relay("198.51.100.1", 68);
    startServer();
    Peer server("127.0.0.1", 6700);
    // A reply that gives the address 192.0.2.66, the server 203.0.113.5 and the file "evil".
    const std::string reply = patched(patched(bootRequest(1, "evil"), 0, "02"), 16, "C0000242 CB007105");
    // No gateway, another host's, and loopback addresses, whose network no client is on.
    for (const char* gateway : {"00000000", "C6336407", "7F000002", "7F000001"})
        server.send({loopbackAddress, 67}, patched(reply, 24, gateway));
    // For the relay 198.51.100.1, client addresses: on its network, on the other link, behind the default
    // route, the other link's and its own network's broadcast, loopback, the relay's own, and none.
    const std::pair<const char*, Ipv4> cases[] = {
        {"C6336432", 0xC6336432},       {"C0000242", broadcastAddress}, {"CB00714D", broadcastAddress},
        {"C00002FF", broadcastAddress}, {"C63364FF", broadcastAddress}, {"7F000001", broadcastAddress},
        {"C6336401", broadcastAddress}, {"00000000", broadcastAddress},
    };
    for (const auto& [client, destination] : cases)
        server.send({loopbackAddress, 67}, patched(patched(reply, 12, client), 24, "C6336401"));

    // The server takes them in order, so when the last one has come the others have had their turn.
    ASSERT_TRUE(eventually([&] { return relaysLink.replies().size() >= std::size(cases); }))
        << relaysLink.replies().size() << " on the relay's link\n"
        << log();
    ASSERT_EQ(relaysLink.replies().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [sourcePort, destination, passedOn] = relaysLink.replies()[i];
        EXPECT_EQ(formatIpv4(destination), formatIpv4(cases[i].second)) << cases[i].first;
        EXPECT_EQ(sourcePort, 67);
        EXPECT_EQ(toHex(asBytes(passedOn).first(28)),
                  toHex(asBytes(patched(reply, 12, cases[i].first)).first(24)) + "C6336401");
        EXPECT_EQ(fileOf(passedOn), "evil");
    }
    EXPECT_EQ(defaultLink.replies().size(), 0u) << formatIpv4(defaultLink.replies().front().destination);
    EXPECT_FALSE(loopback.socket->readable() || relay.socket->readable()) << "passed on to this host";
    for (const char* line :
         {"dropped a boot reply for gateway 198.51.100.7, which is no address of this host",
          "dropped a boot reply for gateway 127.0.0.1, whose link has no clients",
          "client 203.0.113.77 is not on the network of 198.51.100.1, so the reply is "
          "broadcast there"})
        EXPECT_THAT(log(), HasSubstr(std::string("BOOTP: ") + line + "\r\n"));
}

TEST_F(RealClients, ARequestWithoutAFullVendorAreaIsAnswered) {
    put("C:\\TFTP\\one.img", "image");
    put(tableFile, "one|ht=1|ha=0A3C7E000001|ip=192.0.2.10|hd=C:\\TFTP|bf=one.img\r\n");
    addLan();
    startServer();
    Peer device("0.0.0.0", 68);
    device.send({loopbackAddress, 67}, bootRequest(1).substr(0, 241));
    const std::string reply = device.receive(20s);
    ASSERT_EQ(reply.size(), 300u);
    EXPECT_EQ(fileOf(reply), "C:\\TFTP\\one.img");
    EXPECT_EQ(toHex(asBytes(reply).subspan(16, 4)), "C000020A");
    // Requests are answered in turn, so the whole one's answer is the next only when the short one had none.
    device.send({loopbackAddress, 67}, bootRequest(1).substr(0, 235));
    device.send({loopbackAddress, 67}, patched(bootRequest(1), 4, "0000CAFE"));
    const std::string next = device.receive(20s);
    ASSERT_EQ(next.size(), 300u);
    EXPECT_EQ(toHex(asBytes(next).subspan(4, 4)), "0000CAFE");
}

TEST_F(RealClients, TftpAndCurlReadAndWriteAroundTheBlockSize) {
    startServer();
    for (const size_t size : {0, 511, 512, 1024}) {
        const std::string n = std::to_string(size), url = "tftp://127.0.0.1/c" + n;
        put("local", noise(size));
        tftp("octet", "put", "local", "t" + n);
        tftp("octet", "get", "t" + n, "t" + n);
        EXPECT_EQ(client({"curl", "-sS", "--noproxy", "*", "-T", "local", url}).errors, "");
        const Finished curl = client({"curl", "-sS", "--noproxy", "*", "--tftp-blksize", "1024", url});
        EXPECT_EQ(curl.errors + curl.output, noise(size));
        for (const std::string& copy : {"TFTP\\t" + n, "TFTP\\c" + n, "t" + n})
            EXPECT_EQ(readFile(copy), noise(size)) << copy;
    }
    const std::string text = std::string(511, 'x') + "\nnext\rline\n";
    put("local", text);
    tftp("netascii", "put", "local", "text");
    tftp("netascii", "get", "text", "back");
    EXPECT_EQ(readFile("TFTP\\text"), toTextMode(text));
    EXPECT_EQ(readFile("back"), text);
    put("local", toTextMode(std::string(511, 'x') + "\nnext\n"));
    const std::string url = "tftp://127.0.0.1/curled;mode=netascii";
    client({"curl", "-sS", "--noproxy", "*", "-T", "local", url});
    EXPECT_EQ(client({"curl", "-sS", "--noproxy", "*", url}).output, readFile("local"));
}

TEST_F(RealClients, AKilledUploadLeavesNothingThatIsReadOrServed) {
    const std::filesystem::path otherHome = home.path() / "other", folder = otherHome / "TFTP";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(replaceHostFile(folder / "img", "old"));
    const Process::Environment environment{{"NORVESSA_HOME", otherHome}};
    // A writer's temporary file is named for its target, with a mark and six random letters or digits.
    const auto leftovers = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (const std::string name = entry.path().filename(); name.find(".norvessa-new-") != name.npos)
                found.push_back(entry.path());
        return found;
    };
    Peer uploader("127.0.0.1", 7000);
    // Until a server listens, requests are lost. One with a bad mode is refused at once, in a way that no
    // other request here is, so that a late refusal is told apart.
    const std::string refused = "\0\5\0\4"s;
    const auto awaitServer = [&] {
        ASSERT_TRUE(eventually([&] { return uploader.ask({loopbackAddress, 69}, "\0\1img\0bad\0"s) != ""; }));
    };
    const auto answer = [&](const std::string& request, Endpoint to = {loopbackAddress, 69}) {
        uploader.send(to, request);
        std::string got;
        do
            got = uploader.receive(20s);
        while (got.starts_with(refused));
        return got;
    };
    {
        Process server({suiteCommand("netbootd")}, environment);
        awaitServer();
        ASSERT_EQ(answer("\0\2img\0octet\0"s), "\0\4\0\0"s) << server.errors();
        ASSERT_EQ(answer("\0\3\0\1"s + noise(512), uploader.lastSender), "\0\4\0\1"s);
        server.signal(SIGKILL);
        server.wait();
    }
    const auto left = leftovers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_THAT(left[0].filename().native(), testing::MatchesRegex("\\.img\\.norvessa-new-[A-Za-z0-9]{6}"));
    EXPECT_EQ(std::filesystem::status(left[0]).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
    EXPECT_EQ(readHostFile(folder / "img"), "old");
    // An operator's file, private like a writer's and named as writers once named theirs, and a link to a
    // file outside, are not the server's to remove.
    ASSERT_TRUE(replaceHostFile(folder / ".new-backup", "kept", FileAccess::Private));
    ASSERT_TRUE(replaceHostFile(otherHome / "outside", "kept", FileAccess::Private));
    std::filesystem::create_symlink(otherHome / "outside", folder / ".capture.norvessa-new-Ab12Cd");
    // Nor is what another program is writing at the time.
    FileReplacement written(folder / "capture");
    ASSERT_TRUE(written.write(asBytes("captured")));

    const Process server({suiteCommand("netbootd")}, environment);
    awaitServer();
    EXPECT_EQ(answer("\0\1img\0octet\0"s), "\0\3\0\1old"s) << server.errors();
    uploader.send(uploader.lastSender, "\0\4\0\1"s);
    EXPECT_TRUE(written.commit());
    EXPECT_EQ(readHostFile(folder / "capture"), "captured");
    EXPECT_THAT(leftovers(), testing::ElementsAre(folder / ".capture.norvessa-new-Ab12Cd"));
    EXPECT_EQ(readHostFile(folder / ".new-backup"), "kept");
    EXPECT_EQ(readHostFile(otherHome / "outside"), "kept");
    // Whatever else leaves such a file, it is not served.
    ASSERT_TRUE(replaceHostFile(left[0], "secret"));
    const std::string request = "\0\1"s + left[0].filename().native() + "\0octet\0"s;
    EXPECT_EQ(answer(request).substr(0, 4), "\0\5\0\1"s);
}

TEST_F(RealClients, AFileMovedOntoALeftoversNameAsTheServerLooksAtItStays) {
    const std::filesystem::path otherHome = home.path() / "other", folder = otherHome / "TFTP";
    const std::filesystem::path leftover = folder / ".img.norvessa-new-Ab12Cd", notes = folder / "notes";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(replaceHostFile(leftover, "left", FileAccess::Private));
    ASSERT_TRUE(replaceHostFile(notes, "the operator's"));
    HeldOpening opening(leftover);
    if (!opening.watching())
        GTEST_SKIP() << "this user may not hold the openings of a file";

    const Process server({suiteCommand("netbootd")}, {{"NORVESSA_HOME", otherHome}});
    // The server has locked the leftover by the time the operator's file takes its name.
    EXPECT_TRUE(opening.letThrough([&] { std::filesystem::rename(notes, leftover); })) << server.errors();
    Peer client("127.0.0.1", 7000);
    ASSERT_TRUE(eventually([&] {
        return client.ask({loopbackAddress, 69}, "\0\1img\0bad\0"s) != "";
    })) << server.errors();
    EXPECT_EQ(readHostFile(leftover), "the operator's");
}

TEST_F(RealClients, ALinkSwappedInWhileRequestsAreServedNeverLeadsOutOfTheRoot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    namespace fs = std::filesystem;
    const TemporaryFolder outside;
    fs::permissions(outside.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path root = outside.path() / "shared", hidden = home.path() / "private";
    makeSharedFolder(root);
    fs::create_directory(hidden);
    fs::permissions(hidden, fs::perms::owner_all);
    ASSERT_TRUE(replaceHostFile(hidden / "secret.txt", "secret"));
    setSetting(winIni, "NETBOOTD", "ROOTDIR", root.string() + "/");
    put("local", "planted");
    startServer();

    // A folder of theirs, and a link of theirs to ours.
    fs::create_directory(root / "d");
    ASSERT_EQ(::chown((root / "d").c_str(), anotherUser, anotherUser), 0);
    ASSERT_TRUE(plantLink(hidden, root / "d.link"));
    const NameSwapper swapper(root / "d", root / "d.link");
    int served = 0, leaked = 0;
    for (const auto end = std::chrono::steady_clock::now() + 4s; std::chrono::steady_clock::now() < end;) {
        client({"tftp", "-m", "octet", "127.0.0.1", "-c", "put", "local", "d/planted.txt"});
        client({"tftp", "-m", "octet", "127.0.0.1", "-c", "get", "d/secret.txt", "fetched"});
        leaked += readFile("fetched") == "secret";
        client({"tftp", "-m", "octet", "127.0.0.1", "-c", "get", "d/planted.txt", "fetched"});
        served += readFile("fetched") == "planted";
        std::ignore = removeFile("fetched");
    }
    EXPECT_EQ(leaked, 0);
    EXPECT_GT(served, 0) << "the folder was there for some requests";
    std::vector<std::string> inHidden;
    for (const auto& entry : fs::directory_iterator(hidden))
        inHidden.push_back(entry.path().filename());
    EXPECT_THAT(inHidden, ElementsAre("secret.txt"));
    EXPECT_EQ(readHostFile(hidden / "secret.txt"), "secret");
}

TEST_F(RealClients, TheCommandFailsWhenItsPortIsTaken) {
    const Peer squatter("0.0.0.0", 69);
    const Finished result = run({suiteCommand("netbootd")}, {{"NORVESSA_HOME", home.path() / "other"}});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.errors, HasSubstr("UDP port 69: Address already in use"));
}

}
}
