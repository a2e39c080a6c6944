// Identity, interfaces and moving counters.
#include "simnet/traffic.h"

#include "platform/clock.h"
#include "platform/text.h"

#include <cmath>
#include <fmt/format.h>

namespace norvessa::simnet {
namespace {

// Fills in the system and interface objects of a device and makes its counters move. No timer
// runs: driveCounter wraps the device's refresh function in another one, which computes the
// counter afresh from the time elapsed since the call. fillSystem and addInterface write the fixed
// objects first and then drive the moving ones through it.
constexpr double ticksPerSecond = 100;
constexpr double secondsPerRadian = 30;
constexpr double octetsPerPacket = 400;
constexpr double octetsPerError = 2e6;

}

void driveCounter(Device& device, std::string_view name, double perSecond, double swing) {
    const Oid oid = oidOf(name);
    // An existing object keeps its type and its value as the starting point; a missing one becomes
    // a Counter at 0.
    const int64_t first = device.objects.try_emplace(oid, SnmpValue{SnmpTag::Counter}).first->second.number;
    // Counters of different rates are out of phase with each other.
    const auto grown = [=, start = now(), phase = perSecond] {
        const double seconds = std::chrono::duration<double>(now() - start).count();
        // The integral of a cosine, so the rate is perSecond * (1 + swing * cos(phase + seconds /
        // 30)), with a period of about 188 seconds. Subtracting sin(phase) makes the growth start
        // at 0. A swing above 1 would let the counter run backwards.
        const double wave =
            secondsPerRadian * (std::sin(phase + seconds / secondsPerRadian) - std::sin(phase));
        return static_cast<int64_t>(perSecond * (seconds + swing * wave));
    };
    // The earlier function is moved into the new one and runs first, so the counters driven before
    // keep moving.
    device.refresh = [=, earlier = std::move(device.refresh)](Device& self) {
        if (earlier)
            earlier(self);
        // A counter that has been removed is not created again. The cast wraps at 2^32: 4294967290
        // plus a growth of 10 gives 4.
        if (const auto counter = self.objects.find(oid); counter != self.objects.end())
            counter->second.number = static_cast<uint32_t>(first + grown());
    };
}

void fillSystem(Device& device, std::string_view name, std::string_view description) {
    Device defaults;
    defaults.set(fmt::format("sysName={} sysDescr={} sysObjectID=0.0 sysUpTime=0 sysServices=1\n"
                             "sysContact=\"Network operations\" sysLocation=\"Wiring closet\"",
                             quoteArgument(name), quoteArgument(description)));
    // A merge takes over just the keys that the device lacks, so an identity set beforehand
    // survives the defaults.
    device.objects.merge(defaults.objects);
    driveCounter(device, "sysUpTime.0", ticksPerSecond);
}

void addInterface(Device& device, const Interface& interface) {
    const bool isRing = interface.type == InterfaceType::TokenRing;
    device.set(fmt::format("@{0} ifIndex={0} ifDescr={1} ifType={2} ifMtu={3} ifSpeed={4} ifPhysAddress={5} "
                           "ifAdminStatus=up ifOperStatus=up ifLastChange=0",
                           interface.index, quoteArgument(interface.name), static_cast<int>(interface.type),
                           isRing ? 4464 : 1500, isRing ? 16000000 : 10000000, toHex(interface.mac)));
    // Counts calls, not rows, so call this once per index.
    ++device.objects.try_emplace(oidOf("ifNumber.0"), SnmpValue::integer(0)).first->second.number;
    // Shares of the octet rate. At 90000 octets a second that makes 202.5 unicast and 22.5 other
    // packets a second, and an error about every 22 seconds.
    constexpr std::pair<std::string_view, double> shares[] = {{"Octets", 1},
                                                              {"UcastPkts", 0.9 / octetsPerPacket},
                                                              {"NUcastPkts", 0.1 / octetsPerPacket},
                                                              {"Discards", 0.2 / octetsPerError},
                                                              {"Errors", 1 / octetsPerError}};
    for (const auto& [counter, share] : shares) {
        driveCounter(device, fmt::format("ifIn{}.{}", counter, interface.index),
                     interface.octetsInPerSecond * share, interface.swing);
        driveCounter(device, fmt::format("ifOut{}.{}", counter, interface.index),
                     interface.octetsOutPerSecond * share, interface.swing);
    }
}

}
