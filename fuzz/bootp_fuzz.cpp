// Any datagram on the BOOTP port. A reply is a whole message and names no file outside the root.
#include "boot_server_rig.h"
#include "bootcfg/server/bootp.h"

using namespace norvessa;
using namespace norvessa::bootcfg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BootServerRig rig;
    if (!rig.server.udp.bootp)
        rig.server.udp.bootp = rig.server.udp.UDP_OPEN(BootpServerPort);
    rig.desktop.net->tap = [=](MemoryNetwork::Packet& packet) {
        const auto reply = ByteReader(packet.data).record<BootpMessage>();
        require(packet.data.size() == sizeof reply && reply.op == BootReply);
        require(data[0] == BootReply || reply.file.empty() ||
                std::filesystem::equivalent(hostPath(reply.file.view()), hostPath("C:\\TFTP\\a")));
        return false;
    };
    BootpServer(rig.server, rig.reports).PARSE({data, size}, rig.desktop.net->link().interface);
    return 0;
}
