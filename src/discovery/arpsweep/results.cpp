// Storing what was found.
#include "discovery/arpsweep/results.h"

#include "platform/files.h"
#include "shared/switch_reply.h"

#include <fmt/format.h>

namespace norvessa::discovery::arp {
namespace {

constexpr std::string_view switchType = "3013";
constexpr size_t mostSwitches = 64;

std::string deviceLine(size_t number, const tagARPDEVICE& device) {
    const bool badPoll = device.state == State::Failed && device.deviceType.empty();
    return fmt::format(text::deviceLine, number, device.address.text(), text::ownMake,
                       badPoll ? "BadPoll" : device.deviceType, badPoll ? " " : device.dbType, +device.level,
                       static_cast<int>(device.state));
}

}

void Results::queueSwitch(const tagNETADDR& address) {
    if (switches_.size() < mostSwitches)
        switches_.push_back(address);
    else
        context_.report(ToList | ToLog, "Too many switches; the table of " + address.text() + " is not read");
}

/// Each address keeps a record of its own, so that the database agrees with the platform's objects. A record
/// that knew the device by its MAC address alone takes the address; one that has another address of the same
/// MAC is left as it is, and the log says so.
bool Results::bStoreArpDevice(const tagARPDEVICE& device) {
    const HDEVDB db = context_.db;
    const DEVRECID byMac = lGetDevRecByMac(db, device.mac);
    tagNETADDR macsAddress;
    const bool macOnly = byMac != 0 && vGetDevAttr(db, byMac, DA_NETADDR, macsAddress) && macsAddress.empty();
    const bool adopted =
        macOnly && !bHasDevNetAddr(db, device.address) && vSetDevAttr(db, byMac, DA_NETADDR, device.address);
    const DEVRECID record = adopted ? byMac : findOrAddDevice(db, device.address);
    if (byMac != 0 && byMac != record)
        context_.report(ToLog, "Net/MAC address not consolidatd in DB: " + device.address.text());
    return record != 0 && vSetDevAttr(db, record, DA_MACADDR, device.mac) &&
           (device.dbType.empty() || vSetDevAttr(db, record, DA_CLASS, device.dbType));
}

void Results::storeDevices(const Subnet& subnet) {
    const bool locked = bBeginDevAccess(context_.db) && bLockDevDbWrite(context_.db);
    std::vector<std::string> refused;
    for (size_t number = 1; const tagARPDEVICE& device : subnet.devices) {
        if (device.deviceType == switchType)
            queueSwitch(device.address);
        deviceList_.set(tressanSection, "Number", std::to_string(++devicesStored_));
        deviceList_.set(tressanSection, fmt::format("Device{}", devicesStored_), device.address.text());
        if (locked && !bStoreArpDevice(device))
            refused.push_back(device.address.text());
        context_.report(ToList | ToLog, deviceLine(number++, device));
    }
    if (!vEndDevAccess(context_.db) || !locked)
        context_.reportNotStored("the device database: " + devDbErrorText());
    else
        for (const std::string& address : refused)
            context_.reportNotStored("the device " + address + " to the device database");
    if (!deviceList_.save())
        context_.reportNotStored(deviceListFile);
}

void Results::bAddSubnetToPlatform(const Subnet& subnet) {
    uint32_t segment = 0;
    if (context_.settings.updatePlatform && !subnet.address.empty())
        context_.platform.getSegment(subnet.address, segment);
    if (segment == 0)
        return;
    context_.report(ToList | ToTitle, fmt::format(text::updatingPlatform, subnet.address.text()));
    bool added = true;
    for (const tagARPDEVICE& device : subnet.devices)
        added = context_.platform.add(device.address, device.mac, device.dbType, device.level, segment,
                                      device.deviceType, tagXLTROID::from(device.sysObjectId)) == 1 &&
                added;
    if (!added)
        context_.reportNotStored("the platform's objects of " + subnet.address.text());
}

void Results::bFinishSubnet(const Subnet& subnet, const std::string& subnetLine) {
    context_.report(ToLog, "\n\n" + subnetLine);
    context_.report(ToList, subnetLine);
    std::string block = fmt::format("[{}]\n", subnet.address.text());
    if (!subnet.devices.empty()) {
        context_.report(ToList | ToTitle, fmt::format(text::updatingSuite, subnet.address.text()));
        storeDevices(subnet);
        bAddSubnetToPlatform(subnet);
        block += fmt::format("Total Devices={}\n", subnet.devices.size());
        for (size_t number = 1; const tagARPDEVICE& device : subnet.devices)
            block += fmt::format("Device{}={}\n", number++, device.address.text());
        block += "\n\n";
    }
    if (!appendFile(resultFile, toTextMode(block)))
        context_.reportNotStored(resultFile);
}

/// A switch that the device database refuses is still offered to the platform; the two are apart.
bool Results::storeSwitch(const tagNETADDR& address) {
    const HDEVDB db = context_.db;
    if (!bBeginDevAccess(db) || !bLockDevDbWrite(db)) {
        vEndDevAccess(db);
        context_.reportNotStored("the device database: " + devDbErrorText());
        return false;
    }
    const DEVRECID record = findOrAddDevice(db, address);
    const bool stored = record != 0 && vSetDevAttr(db, record, DA_CLASS, "SWITCH");
    if (!vEndDevAccess(db) || !stored)
        context_.reportNotStored("the switch " + address.text() + " to the device database");
    uint32_t segment = 0;
    context_.platform.getSegment(address, segment);
    const tagXLTROID sysObjectId = tagXLTROID::from(joinOid(makersEnterprise, {3, 15, 1}));
    if (context_.platform.add(address, {}, "SWITCH", AgentOrdinary, segment, switchType, sysObjectId) != 1)
        context_.reportNotStored("the platform's object of the switch " + address.text());
    return true;
}

void Results::bStoreKardelSwitches(HGLOBAL reply) {
    for (const tagNETADDR& address : readSwitchReply(reply)) {
        if (!storeSwitch(address))
            return; // No access to the database: the rest waits for the next run.
    }
}

}
