// From datagram to delivered block. The first bytes choose the operation and the types of its template; the
// rest, in pieces that each start with a length byte, are the datagrams that come back.
#include "services/adapters/adapters.h"
#include "services/snmp/codec.h"
#include "translator/requests.h"

namespace norvessa::test {
namespace {

constexpr uint16_t inputSize = 40;

// The choices are taken by reference, so the caller's reader moves on and the datagrams start
// right after the last byte used here.
TemplateBuilder chooseTemplate(ByteReader& choices) {
    const auto operation = static_cast<Operation>(choices.u8() % 8 + 1);
    const auto type = [&] { return static_cast<Type>(choices.u8() % 21); };
    const auto size = [&] { return static_cast<uint16_t>(choices.u8() % 48); };
    TemplateBuilder form(operation, inputSize);
    // The comparison relies on the order of the Operation values.
    if (operation >= Operation::Walk && operation != Operation::Trap)
        form.rowCount(36, 2, 24, 7);
    form.add({Skipped}).object(Indexed, {1, 3}, Type::Integer, 0, 4).index(Type::Integer, 0, 1);
    form.add({Index, 0, type(), 1, size()}).rangeEnd(Type::Integer, 20, 1).rangeEnd(Type::Octets, 21, 11);
    // Braces fix the order in which the type and size bytes are read; as plain arguments of
    // object() they would have none.
    const tagSVCENTRY value{SameRow, 0, type(), 4, size()};
    form.object(value.kind, {1, 4}, value.type, value.offset, value.size).add({Length, 0, {}, 0, 1});
    // The packed walks use two more bytes, so the same input splits into other datagrams under
    // another operation.
    if (operation == Operation::PackedWalk || operation == Operation::PackedRangeWalk)
        form.add({Column, 1, Type::ColumnInteger, 0, 1, 0, 1})
            .add({Column, 1, static_cast<Type>(0x20 + choices.u8() % 4), 1, 1, 3, size()});
    return form;
}

// One rig serves all inputs, so run() must empty the mailbox and stop the translator before it
// returns.
struct Rig : TestDesktop {
    Rig() {
        registerTranslatorModules();
        net->tap = [this](auto& packet) {
            // A packet that does not decode leaves the earlier id in place.
            if (const auto sent = decodeSnmp(packet.data))
                requestId = sent->requestId;
            return false;
        };
    }

    /// A fuzzer cannot guess the request-id, so a well-formed datagram is given the right one.
    void answer(HWND window, Bytes datagram) const {
        // Malformed datagrams go in untouched, which exercises the decoder's refusals.
        if (auto message = decodeSnmp(datagram)) {
            message->requestId = requestId;
            datagram = encodeSnmp(*message).value_or(datagram);
        }
        sendMessage(window, WM_XLTR_PKT_BLOCK, datagram.size(), GlobalBlock::copyOf(datagram).release());
    }

    void run(ByteReader input) {
        // Bit 0 fills the input area with ones, bit 1 clears valueAreaReady and bit 2 changes an
        // object's type: 5 gives ones, a ready area and octets.
        const uint8_t flags = input.u8();
        GlobalBlock request = makeRequest(chooseTemplate(input), Bytes(inputSize, flags & 1), 100);
        if (flags & 4) { // The first object takes octets, as a packed walk needs.
            Locked(headerOf(request).ownTemplate).asArray<tagSVCENTRY>()[3].type = Type::Octets;
        }
        // The request is given away below, so the trap table needs its own copy of the template.
        const GlobalBlock own = GlobalBlock::copyOf(Locked(headerOf(request).ownTemplate).bytes());
        const GlobalBlock anyEnterprise = GlobalBlock::allocate(2);
        const GlobalBlock items = GlobalBlock::copyOf(bytesOf(tagTRAPITEM{1, own.handle(), 1}));
        // The table leads to the template through handles alone, so the blocks behind them must
        // stay owned here until the translator has stopped.
        const GlobalBlock table = GlobalBlock::copyOf(
            ByteWriter().u16(1).record(tagTRAPGROUP{anyEnterprise.handle(), 0, items.handle(), 1}).data());
        HWND window = 0;
        if (iXltrStart({"Xltr", client.window, "", true, table.handle()}, &window) != 0)
            std::abort();
        // The header is filled in first, because the request is no longer ours once it is sent.
        headerOf(request).replyWindow = client.window;
        headerOf(request).target = address("10.0.0.2");
        headerOf(request).valueAreaReady = !(flags & 2);
        ByteWriter(request.lock().bytes(), recordFormDataOffset + 20).bytes(Bytes(12, 9));
        sendMessage(window, WM_XLTR_REQUEST, 0, request.release());
        while (input.remaining() > 0) {
            const size_t length = input.u8();
            answer(window, toBytes(input.bytes(std::min(length, input.remaining()))));
        }
        // A request that the datagrams did not complete gets time to end by itself.
        pumpUntil([] { return false; }, 3s);
        iXltrStop();
        // Whatever came back, the request must be answered exactly once. Traps may arrive in any
        // number and are not counted.
        if (std::ranges::count_if(client.received,
                                  [](const MSG& msg) { return msg.message != WM_XLTR_TRAP; }) != 1)
            std::abort();
        // The exchange empties the mailbox for the next input, and discard releases what the
        // messages carry.
        for (const MSG& msg : std::exchange(client.received, {}))
            msg.discard(msg.lParam);
    }

    Mailbox client;
    int32_t requestId = 0;
};

}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static norvessa::test::Rig rig;
    rig.run(norvessa::ByteReader({data, size}));
    // Checked after run() has returned, when its own blocks are gone.
    if (!norvessa::liveBlocks().empty())
        std::abort();
    return 0;
}
