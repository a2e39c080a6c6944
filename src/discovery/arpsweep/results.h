// Storing what was found: the device database, the result files and the platform.
#pragma once

#include "discovery/arpsweep/context.h"
#include "discovery/arpsweep/tables.h"
#include "platform/ini.h"

namespace norvessa::discovery::arp {

constexpr std::string_view deviceListFile = "C:\\tresdev.log";

class Results {
public:
    explicit Results(Context& context) : context_(context) {}

    /// False when something could not be written; the run then ends with status 1.
    bool bFinishSubnet(const Subnet& subnet, const std::string& subnetLine);
    bool bStoreKardelSwitches(HGLOBAL reply);

    size_t devicesStored() const { return devicesStored_; }
    /// The kardel queue.
    const std::vector<tagNETADDR>& switches() const { return switches_; }

private:
    bool storeDevices(const Subnet& subnet);
    bool bStoreArpDevice(const tagARPDEVICE& device);
    void queueSwitch(const tagNETADDR& address);
    /// False when the platform refused a device.
    bool bAddSubnetToPlatform(const Subnet& subnet);

    Context& context_;
    IniFile deviceList_{deviceListFile};
    size_t devicesStored_ = 0;
    std::vector<tagNETADDR> switches_;
};

}
