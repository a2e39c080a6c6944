// Template files and answers. An input that starts with an odd byte is a template. Any other one drives every
// kind of request against a simulated probe whose answers it damages or replaces, and sends traps.
#include "platform/files.h"
#include "probeapi/filters.h"
#include "probeapi/records.h"
#include "services/attrmap/attrmap.h"
#include "simnet/agents.h"
#include "simnet/probe.h"
#include "support/test_desktop.h"

namespace norvessa::test {
namespace {

// Writes to a volatile must be carried out, so the compiler cannot drop the reads that feed them.
volatile uint8_t sink;

void fuzzTemplate(ByteReader input) {
    // Bits 0 and 1 go to the source, bit 2 says whether it has a name, bits 3 and 4 go to the
    // destination, and the top three are taken modulo 3. 0xAD gives 1, a named source, 1 and 5 % 3
    // = 2.
    const uint8_t choice = input.u8();
    // Both strings must outlive the group, which holds bare pointers into them.
    const std::string source = input.text(input.u8() % 20), destination = input.text(input.u8() % 20);
    const tagCHANNELGROUP group{1,
                                {uint16_t(choice & 3), choice & 4 ? source.c_str() : nullptr, 1},
                                {uint16_t(choice >> 3 & 3), destination.c_str(), 0},
                                DIRECTION_BOTH};
    if (auto filters = probeapi::parseTemplate(asText(input.rest())))
        if (probeapi::applyAddresses(*filters, group, (choice >> 5) % 3))
            sink = filters->back().data[filters->back().length() - 1];
}

/// Reads all that a callback may read.
void onRequest(const tagREQKEY*, uint16_t, const tagNAMEVALUE* values, const tagPROBETARGET*, uint32_t,
               uint16_t) {
    for (const tagNVENTRY& entry : std::span(values->entries, values->count)) {
        // Reads the byte just after the value, so these three types need length + 1 readable
        // bytes; at length 0 that is bytes[0].
        if (entry.type == NV_OCTETS || entry.type == NV_TEXT || entry.type == NV_OID)
            sink = entry.value.bytes[entry.length];
        // Without the check, a count of 0 would index far outside the instance.
        if (entry.instanceCount > 0)
            sink = entry.instance[entry.instanceCount - 1];
    }
}

void onChannel(uint16_t code, const char* name, intptr_t, uint16_t done, uint32_t, const void*) {
    static const tagPROBETARGET target = probeTarget("10.0.0.2");
    // The requests below report to this same function. Their answers end here unless they carry
    // CHANNEL_OPENED, so one opening does not set off an endless chain.
    if (code != CHANNEL_OPENED || !done)
        return;
    _GET_CHANNEL_MATCHES(name, 0, onChannel);
    _GET_MATCH_COUNT_AND_CAPTURE_STATUS(&target, 0, onChannel);
    _GET_CAPTURED_DATA(name, 0, -1, "capture", onChannel);
}

/// Each datagram from the probe takes one instruction from the input.
void damage(Bytes& datagram, ByteReader& input) {
    // The values 0, 6 and 7 have no branch below, so such a datagram is merely decoded and encoded
    // again and the exchange can go on.
    enum { ChangeByte = 1, Replace, SetError, DropBinding, ChangeTag, Kinds = 8 };
    const int what = input.u8() % Kinds;
    auto message = decodeSnmp(datagram);
    // Kept before any damage, because Replace overwrites the message.
    const int32_t id = message->requestId;
    if (what == ChangeByte) {
        const size_t at = input.u8() % datagram.size();
        // The position counts from the end: in 100 bytes, an input byte of 130 gives 30 and
        // changes index 69. The return skips the encoding below, which would have to make sense of
        // the broken bytes first.
        datagram[datagram.size() - 1 - at] = input.u8();
        return;
    }
    if (what == Replace) {
        // New bytes that do not decode are delivered as they are; those that do get the awaited id
        // and so pass for an answer.
        datagram = toBytes(input.bytes(input.u8()));
        if (!(message = decodeSnmp(datagram)))
            return;
        message->requestId = id; // A fuzzer cannot guess it.
    } else if (what == SetError) {
        message->errorStatus = input.u8() % 7;
    } else if (what == DropBinding) {
        message->bindings.erase(message->bindings.begin() + input.u8() % message->bindings.size());
    } else if (what == ChangeTag) {
        SnmpValue& value = message->bindings[input.u8() % message->bindings.size()].value;
        value.tag = static_cast<SnmpTag>(input.u8());
    }
    // A message that cannot be encoded leaves the datagram as it stood.
    datagram = encodeSnmp(*message).value_or(datagram);
}

void startRequests(uint8_t choice) {
    const tagPROBETARGET target = probeTarget("10.0.0.2", choice >> 3 & 3);
    const tagNAMEVALUE names = nameValues({{ATTR_sysDescr}, {ATTR_sysObjectID}, {ATTR_sysUpTime}});
    const tagNAMEVALUE columns =
        nameValues({{_FDT_NAME_TO_ID("etherStatsOwner"), NV_TEXT, 2, {.text = "me"}}});
    tagCHANNELDESC channel = channelWith("fuzz", {1, {}, {}, DIRECTION_ONE, "all"});
    channel.fullAction = choice & 32 ? WHEN_FULL_WRAP : WHEN_FULL_STOP;
    // Bit 1 goes before bit 2, so 6 opens a channel. Bits 3 and 4 go into the target and bit 5
    // picks the full action: 0x2A opens a wrapping channel with 1 in the target.
    if (choice & 2) {
        _OPEN_CHANNEL_SESSION(&channel, 0, onChannel);
    } else if (choice & 4) {
        _SNMP_SET_EXISTING_ENTRY(onRequest, &columns, nullptr, &target);
    } else {
        for (const auto request : {_SNMP_GET, _SNMP_GETNEXT, _SNMP_CONTINUOUS_GET})
            request(onRequest, &names, nullptr, &target);
    }
}

void fuzzAnswers(uint8_t choice, ByteReader input) {
    // The library opens once for each desktop. They share one home, which is slow to make.
    static TestDesktop outer;
    ::setenv("RERUVARAZ", outer.home.path().c_str(), 1);
    // The desktop takes ownership below; this pointer stays good for as long as the desktop lives.
    auto* const net = new MemoryNetwork;
    const Desktop desktop({outer.home.path(), makeVirtualClock(0), std::unique_ptr<Network>(net)});
    setCurrentDirectory(homeDrive);
    simnet::Agents agents;
    simnet::Probe probe(agents.add(address("10.0.0.2"), "sysDescr=probe sysContact=me"), 2);
    _SNMP_INITILIZE();
    // The trap receiver is opened before the datagram is injected, so that there is someone to
    // take it.
    _SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(onRequest);
    net->inject({{}, {net->workstation, SnmpTrapPort}, toBytes(input.bytes(input.u8()))});
    // The input is captured by reference, so successive answers use it up piece by piece. Once it
    // is empty, answers pass undamaged.
    net->tap = [&](MemoryNetwork::Packet& packet) {
        if (packet.from.port == SnmpPort && input.remaining() > 0)
            damage(packet.data, input);
        return true;
    };
    startRequests(choice);
    constexpr int rounds = 24;
    // The probe sees packets in the first 12 rounds. The other 12 give open requests time to
    // finish without new traffic.
    for (int round = 0; round < rounds; ++round) {
        if (round < rounds / 2)
            probe.see(asBytes("a packet"));
        sleepFor(1s);
        _SNMP_WAIT_FOR_DATA();
    }
    // Sessions are closed while the probe, the agents and the desktop still exist; they are
    // destroyed when the function returns.
    _CLOSE_ALL_CHANNEL_SESSIONS();
}

}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    norvessa::ByteReader input({data, size});
    if (const uint8_t choice = input.u8(); choice & 1)
        norvessa::test::fuzzTemplate(input);
    else
        norvessa::test::fuzzAnswers(choice, input);
    return 0;
}
