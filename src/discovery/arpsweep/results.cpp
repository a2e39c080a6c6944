// Storing what was found.
#include "discovery/arpsweep/results.h"

#include "companions/setupq/switch_table.h"
#include "platform/files.h"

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

bool Results::storeDevices(const Subnet& subnet) {
    const bool locked = bBeginDevAccess(context_.db) && bLockDevDbWrite(context_.db);
    bool stored = locked;
    for (size_t number = 1; const tagARPDEVICE& device : subnet.devices) {
        if (device.deviceType == switchType)
            queueSwitch(device.address);
        deviceList_.set(tressanSection, "Number", std::to_string(++devicesStored_));
        deviceList_.set(tressanSection, fmt::format("Device{}", devicesStored_), device.address.text());
        stored = stored && bStoreArpDevice(device);
        context_.report(ToList | ToLog, deviceLine(number++, device));
    }
    if (!vEndDevAccess(context_.db) || !stored)
        context_.reportNotStored("the device database: " + devDbErrorText());
    if (!deviceList_.save())
        context_.reportNotStored(deviceListFile);
    return stored;
}

bool Results::bAddSubnetToPlatform(const Subnet& subnet) {
    uint32_t segment = 0;
    if (context_.settings.updatePlatform && !subnet.address.empty())
        context_.platform.getSegment(subnet.address, segment);
    if (segment == 0)
        return true;
    context_.report(ToList | ToTitle, fmt::format(text::updatingPlatform, subnet.address.text()));
    bool added = true;
    for (const tagARPDEVICE& device : subnet.devices)
        added = context_.platform.add(device.address, device.mac, device.dbType, device.level, segment,
                                      device.deviceType, tagXLTROID::from(device.sysObjectId)) == 1 &&
                added;
    if (!added)
        context_.reportNotStored("the platform's objects of " + subnet.address.text());
    return added;
}

bool Results::bFinishSubnet(const Subnet& subnet, const std::string& subnetLine) {
    context_.report(ToLog, "\n\n" + subnetLine);
    context_.report(ToList, subnetLine);
    std::string block = fmt::format("[{}]\n", subnet.address.text());
    bool written = true;
    if (!subnet.devices.empty()) {
        context_.report(ToList | ToTitle, fmt::format(text::updatingSuite, subnet.address.text()));
        written = storeDevices(subnet);
        written = bAddSubnetToPlatform(subnet) && written;
        block += fmt::format("Total Devices={}\n", subnet.devices.size());
        for (size_t number = 1; const tagARPDEVICE& device : subnet.devices)
            block += fmt::format("Device{}={}\n", number++, device.address.text());
        block += "\n\n";
    }
    if (!appendFile(resultFile, toTextMode(block))) {
        context_.reportNotStored(resultFile);
        return false;
    }
    return written;
}

bool Results::bStoreKardelSwitches(HGLOBAL reply) {
    const tagXLTROID sysObjectId = tagXLTROID::from(joinOid(makersEnterprise, {3, 15, 1}));
    for (const tagNETADDR& address : setupq::readSwitchReply(reply)) {
        if (const DevAccess access(context_.db); access.ok())
            vSetDevAttr(context_.db, findOrAddDevice(context_.db, address), DA_CLASS, "SWITCH");
        else
            return context_.reportNotStored("the device database: " + devDbErrorText()), false;
        uint32_t segment = 0;
        context_.platform.getSegment(address, segment);
        context_.platform.add(address, {}, "SWITCH", AgentOrdinary, segment, switchType, sysObjectId);
    }
    return true;
}

}
