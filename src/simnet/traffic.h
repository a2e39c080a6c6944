// What every simulated MIB-II device has: an identity, interfaces, and counters that move with the clock.
#pragma once

#include "simnet/device.h"

namespace norvessa::simnet {

/// Gives the device the objects of the system group that it lacks, and an up time that runs.
void fillSystem(Device& device, std::string_view name, std::string_view description);

/// From now on the counter `name` ("ifInOctets.1") grows from its present value, or from 0, and wraps. With
/// a `swing` between 0 and 1 its rate rises and falls by that share over a few minutes. This adds to the
/// device's `refresh`.
void driveCounter(Device& device, std::string_view name, double perSecond, double swing = 0);

enum class InterfaceType { Ethernet = 6, TokenRing = 9 };

struct Interface {
    int index = 1;
    std::string name = "eth0";
    InterfaceType type = InterfaceType::Ethernet;
    MacAddress mac{};
    double octetsInPerSecond = 90000;
    double octetsOutPerSecond = 35000;
    double swing = 0.6;
};

/// A whole row of the interface table, up and busy. Also counts it in ifNumber.
void addInterface(Device& device, const Interface& interface);

}
