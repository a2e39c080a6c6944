// Simulated devices, asked in datagrams written by hand on loopback.
#include "platform/clock.h"
#include "platform/text.h"
#include "simnet/agents.h"
#include "simnet/probe.h"
#include "support/fixture.h"
#include "support/hand_ber.h"
#include "support/process.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

// Sends hand-built datagrams to simulated devices over loopback and checks that numbers too wide
// for their type are refused. The fixture enters its own network namespace, opens one sending
// socket there and turns each exchange into a short text. The test pairs a Set with a following
// Get, so it sees both the reported status and the value the device really holds.
constexpr int64_t wrap = int64_t{1} << 32;
constexpr uint8_t setRequest = 0xA3, getRequest = 0xA0;

class SimulatedDevices : public RealDesktopTest {
protected:
    void SetUp() override {
        // This must come before the socket is opened, because a socket stays in the namespace in
        // which it was created.
        ASSERT_TRUE(enterNetworkNamespace());
        sender = network().open({0x7F000009, 0}, error);
        ASSERT_TRUE(sender) << error.message();
    }

    /// The answer's status and index, and the value of its binding.
    std::string ask(const tagNETADDR& device, const std::string& community, uint8_t pdu, const Oid& name,
                    const Bytes& value) {
        // A fresh id for each request lets a late answer to an earlier one be told apart; it is
        // reported as "bad answer".
        const Bytes request = message(pdu, ++lastId, {{name, value}}, community);
        // send gives an error that counts as true on failure, so a failed send skips the wait of
        // up to five seconds.
        if (sender->send({device.ip(), SnmpPort}, request) ||
            !waitUntil([&] { return sender->readable(); }, 5s))
            return "no answer";
        const auto answer = decodeSnmp(sender->receive()->data);
        if (!answer || answer->requestId != lastId || answer->bindings.size() != 1)
            return "bad answer";
        return fmt::format("{}/{} {}", answer->errorStatus, answer->errorIndex,
                           answer->bindings[0].value.number);
    }
    std::string set(const tagNETADDR& device, const std::string& community, const Oid& name,
                    const Bytes& value) {
        const std::string answer = ask(device, community, setRequest, name, value);
        // Keeps the part before the space, so "3/1 2" becomes "3/1". The failure text "no answer"
        // becomes "no", which matches no expected status.
        return answer.substr(0, answer.find(' '));
    }
    std::string get(const tagNETADDR& device, const std::string& community, const Oid& name) {
        return ask(device, community, getRequest, name, ber(0x05, {}));
    }

    simnet::Agents agents;
    std::error_code error;
    std::unique_ptr<UdpSocket> sender;
    int32_t lastId = 0;
};

TEST_F(SimulatedDevices, ASetOfANumberThatItsTagCannotHoldIsRefusedAndChangesNothing) {
    const tagNETADDR hub = address("127.0.0.5"), probe = address("127.0.0.6");
    agents.add(hub, "ifAdminStatus.1=1 ifInOctets.1=7");
    const simnet::Probe rmon(agents.add(probe));
    const Oid adminStatus{1, 3, 6, 1, 2, 1, 2, 2, 1, 7, 1}, inOctets{1, 3, 6, 1, 2, 1, 2, 2, 1, 10, 1};
    const Oid ifIndex{1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 1};
    // Status 3/1 is badValue at the first binding. Cut to 32 bits, 2^32+2 would look like a valid
    // 2 and 2^32+5 like a 5, so the Get afterwards shows whether that happened. For ifIndex the
    // cut value equals the present 1, so there only the status can tell. The accepted values come
    // last because they replace the 1 and 7 that the earlier cases expect to find.
    const struct {
        tagNETADDR device;
        const char* community;
        Oid name;
        Bytes value;
        std::string status;
        std::string after;
    } cases[] = {
        {hub, "selvane", adminStatus, berInteger(wrap + 2), "3/1", "0/0 1"},
        {hub, "selvane", adminStatus, berInteger(int64_t{1} << 31), "3/1", "0/0 1"},
        {hub, "selvane", adminStatus, berInteger(INT32_MIN - int64_t{1}), "3/1", "0/0 1"},
        {hub, "selvane", inOctets, berInteger(wrap + 5, 0x41), "3/1", "0/0 7"},
        {hub, "selvane", inOctets, berInteger(wrap, 0x41), "3/1", "0/0 7"},
        {probe, "qxvet", ifIndex, berInteger(wrap + 1), "3/1", "0/0 1"},
        // What fits is taken.
        {hub, "selvane", adminStatus, berInteger(INT32_MIN), "0/0", "0/0 -2147483648"},
        {hub, "selvane", inOctets, berInteger(wrap - 1, 0x41), "0/0", "0/0 4294967295"},
    };
    for (const auto& [device, community, name, value, status, after] : cases) {
        SCOPED_TRACE(toHex(value));
        EXPECT_EQ(set(device, community, name, value), status);
        // Read back with a separate request, since the answer to a Set does not prove what was
        // stored.
        EXPECT_EQ(get(device, community, name), after);
    }
}

}
}
