// NETBOOTD on a test desktop, and a device that talks to it.
#pragma once

#include "bootcfg/agentset/agentset.h"
#include "bootcfg/netbootd/netbootd.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "shared/config_request.h"
#include "support/fixture.h"

namespace norvessa::test {

using namespace bootcfg;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

inline void put(const std::string& path, std::string_view content) {
    ASSERT_TRUE(replaceFile(path, content)) << path;
}

/// Bytes without a short period, so that a misplaced block shows.
inline std::string noise(size_t size) {
    std::mt19937 random(size);
    std::string text(size, 0);
    std::ranges::generate(text, [&] { return static_cast<char>(random()); });
    return text;
}

inline std::string patched(std::string packet, size_t offset, std::string_view digits) {
    return packet.replace(offset, hex(digits).size(), asText(hex(digits)));
}

constexpr size_t fileField = 108;

/// From the Ethernet address 0A3C7E00000<device>.
inline std::string bootRequest(int device, const std::string& file = "") {
    std::string packet = patched(std::string(300, 0), 0, "01 01 06 00 DEADBEEF");
    packet = patched(packet, 28, "0A3C7E00000" + std::to_string(device));
    return packet.replace(fileField, file.size(), file);
}

inline std::string fileOf(const std::string& reply) {
    return reply.empty() ? "no reply" : reply.c_str() + fileField;
}

struct Peer {
    explicit Peer(std::string_view ip, uint16_t port)
        : socket(network().open({*parseIpv4(ip), port}, error)) {}

    void send(Endpoint to, std::string_view packet) { socket->send(to, asBytes(packet)); }
    /// Empty when nothing comes.
    std::string receive(Millis timeout = 1s) {
        if (!waitUntil([&] { return socket->readable(); }, timeout))
            return "";
        const Datagram datagram = *socket->receive();
        lastSender = datagram.from;
        return std::string(asText(datagram.data));
    }
    std::string ask(Endpoint to, std::string_view packet) {
        send(to, packet);
        return receive();
    }

    std::error_code error;
    std::unique_ptr<UdpSocket> socket;
    Endpoint lastSender;
};

class BootTest : public DesktopTest {
public:
    explicit BootTest(Backend backend = Backend::Simulated) : DesktopTest(backend) {
        registerProgram(netbootdProgram());
    }

    static HWND startServer() {
        winExec("netbootd");
        return findWindowByClass(bootServerClass);
    }
    static std::string log() { return readFile("netbootd.out").value_or(""); }
    /// Takes the next report as a registered program would.
    static tagDESCREQ acknowledge(Mailbox& program) {
        const auto posted = program.await(WM_NMS_CONFIG_REQUEST, 1s);
        const Locked block(posted ? lowWord(posted->lParam) : 0);
        if (!block)
            return {};
        ++block.as<tagDESCREQ>()->acknowledged;
        return *block.as<tagDESCREQ>();
    }

    static constexpr Endpoint bootpPort{0x0A000001, 67}, tftpPort{0x0A000001, 69};
    const std::string tableFile = "C:\\TFTP\\bootptab.txt";
};

}
