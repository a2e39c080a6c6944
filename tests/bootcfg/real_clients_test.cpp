// The boot service with real clients, in a network namespace of the test's own.
#include "bootcfg/agentset/agentset.h"
#include "companions/marquell/marquell.h"
#include "dialog_steps.h"
#include "platform/descriptor.h"
#include "services/devdb/unitrecs.h"
#include "support/process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/fanotify.h>

namespace norvessa::test {
namespace {

/// The BOOTP datagrams that arrive at one end of a veth pair, or on loopback, as the wire carries them; and
/// raw frames sent from there.
class LinkTap {
public:
    struct Reply {
        Endpoint from;
        Endpoint to;
        std::string payload;
    };

    explicit LinkTap(const char* device)
        : socket_(::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_IP))),
          index_(static_cast<int>(::if_nametoindex(device))) {
        sockaddr_ll link{};
        link.sll_family = AF_PACKET;
        link.sll_protocol = htons(ETH_P_IP);
        link.sll_ifindex = index_;
        if (!socket_ || ::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&link), sizeof link) != 0)
            throw std::system_error(errno, std::generic_category(), device);
    }

    /// The UDP datagrams to port 67 or 68 that have come in so far.
    const std::vector<Reply>& replies() {
        uint8_t frame[2048];
        sockaddr_ll link{};
        socklen_t size = sizeof link;
        for (ssize_t got; (got = ::recvfrom(socket_.get(), frame, sizeof frame, 0,
                                            reinterpret_cast<sockaddr*>(&link), &size)) > 0;
             size = sizeof link) {
            const ByteView datagram(frame, static_cast<size_t>(got));
            ByteReader ip(datagram);
            const size_t header = (ip.u8() & 0x0F) * 4u;
            ip.skip(8);
            const bool udp = ip.u8() == IPPROTO_UDP;
            ip.skip(2); // To the source address.
            const Ipv4 source = ip.u32Be(), destination = ip.u32Be();
            ip.skip(header - 20); // To the ports.
            const uint16_t from = ip.u16Be(), to = ip.u16Be();
            constexpr size_t udpHeader = 8;
            if (udp && (to == 67 || to == 68) && link.sll_pkttype != PACKET_OUTGOING && ip.ok() &&
                datagram.size() >= header + udpHeader)
                seen_.push_back({{source, from},
                                 {destination, to},
                                 std::string(asText(datagram.subspan(header + udpHeader)))});
        }
        return seen_;
    }
    void clear() { seen_.clear(); }

    /// Sends a UDP datagram in a frame of its own to the hardware address, as a host on the link would.
    void send(Endpoint from, Endpoint to, std::string_view payload, const MacAddress& hardware) {
        constexpr size_t ipHeader = 20, udpHeader = 8;
        const auto total = static_cast<uint16_t>(ipHeader + udpHeader + payload.size());
        ByteWriter packet;
        packet.u8(0x45).u8(0).u16Be(total).u16Be(0).u16Be(0).u8(64).u8(IPPROTO_UDP).u16Be(0);
        packet.u32Be(from.address).u32Be(to.address);
        uint32_t sum = 0; // The header's checksum; the UDP checksum is left out, as IPv4 allows.
        for (ByteReader words(packet.data()); words.remaining() > 1;)
            sum += words.u16Be();
        sum = (sum & 0xFFFF) + (sum >> 16);
        packet.seek(10).u16Be(static_cast<uint16_t>(~(sum + (sum >> 16))));
        packet.seek(ipHeader).u16Be(from.port).u16Be(to.port).u16Be(total - ipHeader).u16Be(0);
        packet.bytes(asBytes(payload));
        sockaddr_ll link{};
        link.sll_family = AF_PACKET;
        link.sll_protocol = htons(ETH_P_IP);
        link.sll_ifindex = index_;
        link.sll_halen = 6;
        std::ranges::copy(hardware, link.sll_addr);
        const Bytes& frame = packet.data();
        if (::sendto(socket_.get(), frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&link),
                     sizeof link) != static_cast<ssize_t>(frame.size()))
            throw std::system_error(errno, std::generic_category(), "raw frame");
    }

private:
    Descriptor socket_;
    int index_;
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
        const auto& [from, to, passedOn] = relaysLink.replies()[i];
        EXPECT_EQ(formatIpv4(to.address), formatIpv4(cases[i].second)) << cases[i].first;
        EXPECT_EQ(from.port, 67);
        EXPECT_EQ(toHex(asBytes(passedOn).first(28)),
                  toHex(asBytes(patched(reply, 12, cases[i].first)).first(24)) + "C6336401");
        EXPECT_EQ(fileOf(passedOn), "evil");
    }
    EXPECT_EQ(defaultLink.replies().size(), 0u) << formatIpv4(defaultLink.replies().front().to.address);
    EXPECT_FALSE(loopback.socket->readable() || relay.socket->readable()) << "passed on to this host";
    for (const char* line :
         {"dropped a boot reply for gateway 198.51.100.7, which is no address of this host",
          "dropped a boot reply for gateway 127.0.0.1, whose link has no clients",
          "client 203.0.113.77 is not on the network of 198.51.100.1, so the reply is "
          "broadcast there"})
        EXPECT_THAT(log(), HasSubstr(std::string("BOOTP: ") + line + "\r\n"));
}

/// Two links, each with devices of the table, and BOOTP requests sent as their frames.
class TwoLinks : public RealClients {
protected:
    void SetUp() override {
        RealClients::SetUp();
        if (IsSkipped())
            return;
        put("C:\\TFTP\\one.img", "image");
        ASSERT_TRUE(replaceFile("C:\\TFTP\\private.img", "private", FileAccess::Private));
        ASSERT_TRUE(replaceFile("C:\\TFTP\\.new-backup", "kept", FileAccess::Private));
        put(tableFile, "one|ht=1|ha=0A3C7E000001|ip=192.0.2.10|hd=C:\\TFTP|bf=one.img\r\n"
                       "two|ht=1|ha=0A3C7E000002|ip=198.51.100.10|hd=C:\\TFTP|bf=one.img\r\n"
                       "private|ht=1|ha=0A3C7E000003|ip=198.51.100.11|hd=C:\\TFTP|bf=private.img\r\n"
                       "everyone|ht=1|ha=0A3C7E000004|ip=198.51.100.255|hd=C:\\TFTP|bf=one.img\r\n");
        addLan();
        for (const char* step :
             {"ip link add lan2 address 0a:3c:7e:00:00:04 type veth peer name far2", "ip link set lan2 up",
              "ip link set far2 up", "ip address add 198.51.100.1/24 dev lan2",
              "ip neigh add 198.51.100.10 lladdr 0a:3c:7e:00:00:05 dev lan2 nud permanent",
              "ip neigh add 198.51.100.50 lladdr 0a:3c:7e:00:00:05 dev lan2 nud permanent"})
            ASSERT_EQ(run(splitWords(step)).errors, "") << step;
        setSetting(winIni, "NETBOOTD", "Verbose", "Debug");
        far.emplace("far");
        far2.emplace("far2");
        loopback.emplace("lo");
    }

    /// Sends the request as a frame from the far end of `lan` or `lan2`, and then a request that is answered
    /// on `lan`; the server takes them in order, so when that one's reply has come the first has had its
    /// turn. What came from port 67 meanwhile, on the far ends and on loopback, a line each.
    std::string answers(LinkTap& link, Endpoint from, Endpoint to, const std::string& request) {
        const bool second = &link == &*far2;
        link.send(from, to, request, to.address == broadcastAddress ? everyone : second ? lan2Mac : lanMac);
        const std::string last = patched(bootRequest(1), 4, "00000000");
        far->send(anyClient, everyServer, last, everyone);
        std::string lines;
        bool ended = false;
        const auto take = [&] {
            for (const auto& [name, tap] : {std::pair{"far", &*far}, {"far2", &*far2}, {"lo", &*loopback}}) {
                for (const auto& [from, to, payload] : tap->replies())
                    if (payload.substr(4, 4) == "\0\0\0\0"s)
                        ended = true;
                    else if (from.port == 67) // Not the test's own requests on loopback.
                        lines += fmt::format("{} {} > {}:{} yiaddr {} siaddr {} file {}\n", name,
                                             formatIpv4(from.address), formatIpv4(to.address), to.port,
                                             formatIpv4(ByteReader(asBytes(payload), 16).u32Be()),
                                             formatIpv4(ByteReader(asBytes(payload), 20).u32Be()),
                                             fileOf(payload));
                tap->clear();
            }
            return ended;
        };
        EXPECT_TRUE(eventually(take)) << lines << log();
        return lines;
    }

    static constexpr MacAddress everyone{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        lanMac{0x0A, 0x3C, 0x7E, 0, 0, 1}, lan2Mac{0x0A, 0x3C, 0x7E, 0, 0, 4};
    static constexpr Endpoint anyClient{anyAddress, 68}, everyServer{broadcastAddress, 67};
    std::optional<LinkTap> far, far2, loopback;
};

TEST_F(TwoLinks, EveryReplyLeavesByTheLinkOfItsRequestAndOnlyForAnotherHost) {
    startServer();
    const Endpoint server{0xC6336401, 67}, device{0xC633640A, 68}, relay{0xC6336432, 67};
    const std::string two = "yiaddr 198.51.100.10 siaddr 198.51.100.1 file C:\\TFTP\\one.img\n";
    struct Case {
        bool second;
        Endpoint from, to;
        std::string request, expected;
    };
    const Case cases[] = {
        {true, anyClient, everyServer, bootRequest(2), "far2 198.51.100.1 > 255.255.255.255:68 " + two},
        {false, anyClient, everyServer, bootRequest(1),
         "far 192.0.2.1 > 255.255.255.255:68 yiaddr 192.0.2.10 siaddr 192.0.2.1 file C:\\TFTP\\one.img\n"},
        {true, device, server, patched(bootRequest(2), 12, "C633640A"),
         "far2 198.51.100.1 > 198.51.100.10:68 yiaddr 0.0.0.0 siaddr 198.51.100.1 file C:\\TFTP\\one.img\n"},
        {true, relay, server, patched(bootRequest(2), 24, "C6336432"),
         "far2 198.51.100.1 > 198.51.100.50:67 " + two},
        // Relays that are no other host: the broadcasts of both networks, ours on each, loopback, multicast.
        {true, relay, server, patched(bootRequest(2), 24, "C63364FF"), ""},
        {true, relay, server, patched(bootRequest(2), 24, "C00002FF"), ""},
        {true, relay, server, patched(bootRequest(2), 24, "C0000201"), ""},
        {true, relay, server, patched(bootRequest(2), 24, "C6336401"), ""},
        {true, relay, server, patched(bootRequest(2), 24, "7F000001"), ""},
        {true, relay, server, patched(bootRequest(2), 24, "E0000001"), ""},
        // A client that names an address of its table entry which is a broadcast one.
        {true, device, server, patched(bootRequest(4), 12, "C63364FF"), ""},
        // Files that TFTP would not send, named by the table and by the client.
        {true, anyClient, everyServer, bootRequest(3),
         "far2 198.51.100.1 > 255.255.255.255:68 yiaddr 198.51.100.11 siaddr 198.51.100.1 file \n"},
        {true, anyClient, everyServer, bootRequest(2, ".new-backup"), ""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(answers(each.second ? *far2 : *far, each.from, each.to, each.request), each.expected)
            << "case " << &each - cases;
    // What a case sends to this host itself comes back only after the request that ends the case.
    EXPECT_EQ(answers(*far, anyClient, everyServer, bootRequest(1)), cases[1].expected)
        << "after the last case";
    EXPECT_THAT(log(),
                HasSubstr("BOOTP: dropped the reply to a request with gateway 198.51.100.255, which is no "
                          "address of another host\r\n"));
    EXPECT_THAT(log(), HasSubstr("BOOTP: file \"C:\\TFTP\\private.img\" not found, sending NULL\r\n"));
}

TEST_F(TwoLinks, WithoutADefaultRouteNoDeviceIsToldOfLoopback) {
    // The host's name stands for 127.0.0.1 here, as on many hosts.
    for (const char* step : {"ip route del default", "ip address flush dev lan2"})
        ASSERT_EQ(run(splitWords(step)).errors, "") << step;
    registerProgram(marquell::marquellProgram());
    startServer();
    EXPECT_EQ(
        answers(*far, anyClient, everyServer, bootRequest(1)),
        "far 192.0.2.1 > 255.255.255.255:68 yiaddr 192.0.2.10 siaddr 192.0.2.1 file C:\\TFTP\\one.img\n");
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_EQ(answers(*far2, anyClient, everyServer, bootRequest(2)), "");
    const std::string line = "BOOTP: no address of this host is known on interface lan2, so no BOOTP request "
                             "that comes in on it is "
                             "answered\r\n";
    EXPECT_THAT(log(), HasSubstr(line));
    EXPECT_EQ(log().find(line), log().rfind(line)) << "said once";

    winExec("marquell");
    click(findWindowByClass("Marquell"), marquell::NewDeviceButton);
    ASSERT_TRUE(eventually(setupDialog));
    type(setupDialog(), FirstMacEdit, "0a3c7e000001");
    fillDialog(EthernetHub, "192.0.2.10");
    click(setupDialog(), ui::IDOK);
    ASSERT_TRUE(eventually([] { return !setupDialog(); }));
    EXPECT_THAT(readFile("C:\\TFTP\\dev.cfg").value_or(""), HasSubstr("ip-trap-receiver 192.0.2.1 "));
    EXPECT_THAT(boxes->texts(), testing::IsEmpty());

    // No address of this host leads to a device behind a router without a default route, and a loopback
    // station address would not reach it: the file names none, and the operator is told so each time.
    const std::string warning =
        "No address of this workstation leads to 203.0.113.10, so its configuration "
        "file names 0.0.0.0 as its trap receiver, and it will send its traps to nobody.";
    for (const bool loopbackStation : {false, true}) {
        ASSERT_TRUE(removeFile("C:\\TFTP\\dev.cfg"));
        click(findWindowByClass("Marquell"), marquell::NewDeviceButton);
        ASSERT_TRUE(eventually(setupDialog));
        if (loopbackStation) {
            const tagNETADDR station = tagNETADDR::fromIp(loopbackAddress);
            VSETSTATIONNETADDRESS(&station);
        }
        type(setupDialog(), FirstMacEdit, loopbackStation ? "0a3c7e00000a" : "0a3c7e000009");
        fillDialog(EthernetHub, "203.0.113.10");
        click(setupDialog(), ui::IDOK);
        ASSERT_TRUE(eventually([] { return !setupDialog(); }));
        EXPECT_THAT(readFile("C:\\TFTP\\dev.cfg").value_or(""), HasSubstr("ip-trap-receiver 0.0.0.0 "))
            << loopbackStation;
        EXPECT_EQ(boxes->texts(), std::vector<std::string>(loopbackStation ? 2 : 1, warning))
            << loopbackStation;
    }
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

TEST_F(RealClients, AnUploadOfTheTableWaitsForAnotherProgramThatIsAddingToIt) {
    startServer();
    put(tableFile, "# old\r\n");
    put("local", "# uploaded\r\n");
    // Another program adds an entry under the folder's lock, as the dialog's OK does, slowly: it has read the
    // table and not yet replaced it while the upload ends.
    const std::filesystem::path folder = hostPath("C:\\TFTP");
    Process adder({"flock", folder, "sh", "-c",
                   "cp bootptab.txt read; sleep 1; printf 'added\\r\\n' >> read; mv read bootptab.txt"},
                  {}, folder);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folder / "read"); }));
    tftp("octet", "put", "local", "bootptab.txt");
    EXPECT_EQ(adder.wait(), 0) << adder.errors();
    // The upload came last, so it stands whole; before, the adder's rename wiped it out after its success.
    EXPECT_EQ(readFile(tableFile).value_or(""), "# uploaded\r\n");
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
    ASSERT_TRUE(replaceHostFile(otherHome / "linked", "kept", FileAccess::Private));
    std::filesystem::create_hard_link(otherHome / "linked", folder / ".notes.norvessa-new-Xy34Zw");
    // Nor is what another program is writing at the time.
    FileReplacement written(folder / "capture");
    ASSERT_TRUE(written.write(asBytes("captured")));

    const Process server({suiteCommand("netbootd")}, environment);
    awaitServer();
    EXPECT_EQ(answer("\0\1img\0octet\0"s), "\0\3\0\1old"s) << server.errors();
    uploader.send(uploader.lastSender, "\0\4\0\1"s);
    EXPECT_TRUE(written.commit());
    EXPECT_EQ(readHostFile(folder / "capture"), "captured");
    EXPECT_THAT(leftovers(), testing::UnorderedElementsAre(folder / ".capture.norvessa-new-Ab12Cd",
                                                           folder / ".notes.norvessa-new-Xy34Zw"));
    EXPECT_EQ(readHostFile(folder / ".new-backup"), "kept");
    EXPECT_EQ(readHostFile(otherHome / "outside"), "kept");
    EXPECT_EQ(std::filesystem::hard_link_count(otherHome / "linked"), 2u);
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
