// Any conversation with the TFTP server. The input is a run of packets, each after a word that holds its
// length and, in the top bit, whether a stranger sends it. Nothing outside the root may be read or written.
#include "boot_server_rig.h"
#include "bootcfg/server/tftp.h"
#include "platform/text.h"

using namespace norvessa;
using namespace norvessa::bootcfg;

namespace {

constexpr Endpoint client{0x0A000002, 2000}, stranger{0x0A000003, 2000};
constexpr uint16_t fromStranger = 0x8000, lengthBits = 0x03FF;

void sendNext(MemoryNetwork& net, ByteReader& script, Endpoint to) {
    const uint16_t header = script.u16Be();
    const ByteView packet = script.bytes(std::min<size_t>(header & lengthBits, script.remaining()));
    if (script.ok())
        net.inject({header & fromStranger ? stranger : client, to, toBytes(packet)});
}

size_t filesInHome() {
    return std::ranges::distance(std::filesystem::directory_iterator(homeDirectory()));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BootServerRig rig;
    static const size_t filesAtStart = filesInHome();
    MemoryNetwork& net = *rig.desktop.net;
    ByteReader script({data, size});
    net.tap = [&](MemoryNetwork::Packet& packet) {
        if (packet.from.address != net.workstation)
            return true;
        require(!contains(asText(packet.data), secret));
        sendNext(net, script, packet.from);
        return false;
    };
    TftpServer tftp(rig.server, rig.reports);
    require(tftp.SETUP_CN());
    sendNext(net, script, {net.workstation, TftpPort});
    sleepFor(2ms);
    tftp.CN_LSTN();
    net.tap = nullptr;
    require(readFile(secretFile) == secret && filesInHome() == filesAtStart);
    BootServerRig::restock();
    return 0;
}
