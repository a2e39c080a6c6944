// Loading and choosing adapters, the IPX tunnel, the serial line and received traps.
#include "platform/descriptor.h"
#include "platform/ini.h"
#include "platform/programs.h"
#include "services/adapters/adapters.h"
#include "services/adapters/ipx_packet.h"
#include "support/process.h"
#include "translator/requests.h"

#include <fcntl.h>

namespace norvessa::test {
namespace {

using Adapters = TranslatorTest;

GlobalBlock statusRequest() {
    return makeServiceRequest(ServiceStatus, {}, 80, 80);
}

TEST_F(Adapters, TheSettingsDecideWhatStarts) {
    registerModule({netManageAdapter.library}); // Loads, but cannot be initialised.
    const struct {
        const char* protocols;
        const char* stacks;
        int result;
        uint16_t loaded;
        const char* boxCode = "";
    } cases[] = {
        {" ip , other", "winsock, NovellIP", 0, StackIp},
        {"", "WINSOCK", -1, 0},
        {"IP", "", 0, 0},
        {"IP", "NETMANAGEIP,WINSOCK", -1, 0, "NetManage IP stack.   (XL_001)"},
        {"IP,ipX", "WINSOCK", 0, StackIp, "(XL_004)"},
        {"IPX", "WINSOCK", -1, 0, "(XL_004)"},
    };
    for (const auto& [protocols, stacks, result, loaded, boxCode] : cases) {
        SCOPED_TRACE(std::string(protocols) + "/" + stacks);
        setSetting(coreIni, "Norvessa", "Protocols", protocols);
        setSetting(coreIni, "Norvessa", "Stacks", stacks);
        boxes->shown.clear();
        EXPECT_EQ(iXltrStart({std::string(100, 'c')}), result);
        EXPECT_EQ(uiXltrGetStacks(), loaded);
        EXPECT_EQ(findWindowByClass(std::string(79, 'c')) != 0, result == 0);
        EXPECT_EQ(boxes->shown.size(), *boxCode != '\0');
        EXPECT_THAT(boxes->texts(), testing::Each(testing::EndsWith(boxCode)));
        iXltrStop();
    }
}

TEST_F(Adapters, AnUnusableTemplateLibraryLeavesEveryServiceUnknown) {
    const auto lookUp = +[](uint16_t, uint16_t, ByteSpan&, ByteSpan&) { return 0; };
    registerModule({"OTHER", {{"iInitSvcTemplate", +[] { return 1; }}, {"iGetServiceTemplate", lookUp}}});
    EXPECT_EQ(iXltrStart({.className = "Xltr", .templateLibrary = "MISSING.DLL"}), -1);
    ASSERT_EQ(iXltrStart({.className = "Xltr", .templateLibrary = "OTHER.DLL"}), 0);
    EXPECT_EQ(ask(statusRequest()), Result::NoTemplate);
}

TEST_F(Adapters, IpxTravelsInUdpToThePeer) {
    setSetting(coreIni, "Norvessa", "Protocols", "IP,IPX");
    setSetting(coreIni, "DGLINK", "Peer", "10.0.0.9");
    setSetting(coreIni, "DGLINK", "Network", "BEEF");
    target = address("7:0A3C7E000001");
    simnet::Device& hub = agents.add(target, "sysObjectID=1.3.9");
    Bytes first;
    net->tap = [&](auto& packet) { return first = first.empty() ? packet.data : first, true; };
    ASSERT_EQ(iXltrStart({"Xltr", client.window, "", true}), 0);
    EXPECT_EQ(ask(statusRequest()), Result::Success);
    EXPECT_EQ(Bytes(first.begin() + 4, first.begin() + 30),
              hex("00 04 00000007 0A3C7E000001 900F 0000BEEF 00000A000001 4001"));
    EXPECT_EQ(iXltrEcho(target), 0);
    hub.setSilent(true);
    EXPECT_EQ(iXltrEcho(target), -1);

    const IpxPacket trap{{}, IpxTrapSocket, target, 1, *encodeSnmp({.type = PduType::Trap})};
    net->inject({{0x0A000009, 213}, {net->workstation, 213}, trap.bytes()});
    EXPECT_EQ(dataOf(reply(WM_XLTR_TRAP), 2, 11), hex("02 00000007 0A3C7E000001"));
}

TEST_F(Adapters, ATrapIsUnpackedByTheLastGroupThatFits) {
    const auto form = TemplateBuilder(Operation::Trap, 5)
                          .object(Indexed, {1, 3, 9}, Type::Integer, 0, 2)
                          .index(Type::Address, 0, 5);
    const GlobalBlock own = GlobalBlock::copyOf(form.bytes());
    const GlobalBlock wide = GlobalBlock::copyOf(hex("0200 0100 0300")),
                      narrow = GlobalBlock::copyOf(hex("0300 0100 0300 0700"));
    const GlobalBlock items = GlobalBlock::copyOf(
        ByteWriter().record(tagTRAPITEM{1, own.handle(), 8}).record(tagTRAPITEM{2, own.handle(), 9}).data());
    const GlobalBlock table =
        GlobalBlock::copyOf(ByteWriter()
                                .u16(2)
                                .record(tagTRAPGROUP{wide.handle(), 0, items.handle(), 2})
                                .record(tagTRAPGROUP{narrow.handle(), 0, items.handle(), 1})
                                .data());
    ASSERT_EQ(iXltrStart({"Xltr", client.window, "", true, table.handle()}), 0);
    const VarBind binding{{1, 3, 9, 10, 0, 0, 7}, SnmpValue::integer(258)};
    const auto receive = [&](int32_t generic, int32_t specific, std::vector<VarBind> bindings) {
        const SnmpMessage trap{.community = "c",
                               .type = PduType::Trap,
                               .enterprise = {1, 3, 7, 1},
                               .agentAddress = 0x0A000005,
                               .genericTrap = generic,
                               .specificTrap = specific,
                               .bindings = bindings};
        net->inject({{0x0A000009, 1000}, {net->workstation, 162}, *encodeSnmp(trap)});
        return reply(WM_XLTR_TRAP);
    };

    const GlobalBlock unpacked = receive(6, 1, {binding, binding});
    EXPECT_EQ(headerOf(unpacked).result, Result::NotAnObjectEntry);
    EXPECT_EQ(dataOf(unpacked, 0, 26), hex("010A000007 3D00 010A000005000000000000 06000000 01000000"));
    EXPECT_EQ(dataOf(unpacked, 5 + 51, 12), hex("0400 0100 0300 0700 0100 0201"));
    EXPECT_EQ(headerOf(receive(6, 2, {binding})).ownTemplate, 0) << "the earlier group is not searched";
    const GlobalBlock linkDown = receive(2, 0, {binding});
    EXPECT_EQ(headerOf(linkDown).objects, 9);
    EXPECT_EQ(headerOf(linkDown).dataSize, 61);
    iXltrStop();
}

struct SerialLine : TranslatorTest {
    SerialLine() : TranslatorTest(Backend::Real) {}
};

TEST_F(SerialLine, AnOutOfBandTargetIsAskedInSlipFrames) {
    const Descriptor modem(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK));
    ASSERT_TRUE(modem && grantpt(modem.get()) == 0 && unlockpt(modem.get()) == 0);
    target = address("127.0.0.9");
    community = "\xC0\xDB";
    setSetting(coreIni, "OOBLINE", "Device", ptsname(modem.get()));
    setSetting(coreIni, "OOBLINE", "Targets", "127.0.0.8, 127.0.0.9");
    ASSERT_EQ(iXltrStart({"Xltr"}), 0);
    submit(
        makeRequest(TemplateBuilder(Operation::Get, 0).object(Scalar, {1, 3}, Type::Integer, 0, 1), {}, 1));

    std::string frame;
    ASSERT_TRUE(eventually([&] {
        for (char byte; read(modem.get(), &byte, 1) == 1;)
            frame += byte;
        return frame.size() > 1 && frame.back() == '\xC0';
    }));
    ASSERT_EQ(toBytes(asBytes(frame).subspan(6, 7)), hex("04 02 DBDC DBDD A0"));
    frame[12] = '\xA2'; // The request becomes its own answer, whose NULL does not suit the field.
    ASSERT_EQ(write(modem.get(), frame.data(), frame.size()), std::ssize(frame));
    const GlobalBlock answer = reply();
    EXPECT_EQ(headerOf(answer).result, Result::WrongType);
    EXPECT_EQ(headerOf(answer).transport, TransportOutOfBand);
}

}
}
