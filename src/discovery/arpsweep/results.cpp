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

void Results::reportNotStored(std::string_view what) {
    context_.exitStatus = 1;
    context_.report(ToList | ToLog, fmt::format("Could not write {}", what));
    printError(fmt::format("arpsweep: could not write {}\n", what));
}

void Results::queueSwitch(const tagNETADDR& address) {
    if (switches_.size() < mostSwitches)
        switches_.push_back(address);
    else
        context_.report(ToList | ToLog, "Too many switches; the table of " + address.text() + " is not read");
}

void Results::bStoreArpDevice(const tagARPDEVICE& device) {
    const HDEVDB db = context_.db;
    const auto setClass = [&](DEVRECID record) {
        return device.dbType.empty() || vSetDevAttr(db, record, DA_CLASS, device.dbType);
    };
    const DEVRECID record = findOrAddDevice(db, device.address);
    const DEVRECID byMac = lGetDevRecByMac(db, device.mac);
    vSetDevAttr(db, record, DA_MACADDR, device.mac);
    setClass(record);
    if (byMac != 0 && byMac != record) {
        vSetDevAttr(db, byMac, DA_NETADDR, device.address);
        setClass(byMac);
        context_.report(ToLog, "Net/MAC address not consolidatd in DB: " + device.address.text());
    }
}

void Results::storeDevices(const Subnet& subnet) {
    const bool locked = bBeginDevAccess(context_.db) && bLockDevDbWrite(context_.db);
    for (size_t number = 1; const tagARPDEVICE& device : subnet.devices) {
        if (device.deviceType == switchType)
            queueSwitch(device.address);
        deviceList_.set(tressanSection, "Number", std::to_string(++devicesStored_));
        deviceList_.set(tressanSection, fmt::format("Device{}", devicesStored_), device.address.text());
        if (locked)
            bStoreArpDevice(device);
        context_.report(ToList | ToLog, deviceLine(number++, device));
    }
    if (!vEndDevAccess(context_.db) || !locked)
        reportNotStored("the device database: " + devDbErrorText());
    if (!deviceList_.save())
        reportNotStored(deviceListFile);
}

void Results::bAddSubnetToPlatform(const Subnet& subnet) {
    uint32_t segment = 0;
    if (context_.settings.updatePlatform && !subnet.address.empty())
        context_.platform.getSegment(subnet.address, segment);
    if (segment == 0)
        return;
    context_.report(ToList | ToTitle, fmt::format(text::updatingPlatform, subnet.address.text()));
    for (const tagARPDEVICE& device : subnet.devices)
        context_.platform.add(device.address, device.mac, device.dbType, device.level, segment,
                              device.deviceType, tagXLTROID::from(device.sysObjectId));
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
        reportNotStored(resultFile);
}

void Results::bStoreKardelSwitches(HGLOBAL reply) {
    const tagXLTROID sysObjectId = tagXLTROID::from(joinOid(makersEnterprise, {3, 15, 1}));
    for (const tagNETADDR& address : setupq::readSwitchReply(reply)) {
        if (const DevAccess access(context_.db); access.ok())
            vSetDevAttr(context_.db, findOrAddDevice(context_.db, address), DA_CLASS, "SWITCH");
        else
            return reportNotStored("the device database: " + devDbErrorText());
        uint32_t segment = 0;
        context_.platform.getSegment(address, segment);
        context_.platform.add(address, {}, "SWITCH", AgentOrdinary, segment, switchType, sysObjectId);
    }
}

}
