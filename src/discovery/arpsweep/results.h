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

    void bFinishSubnet(const Subnet& subnet, const std::string& subnetLine);
    void bStoreKardelSwitches(HGLOBAL reply);

    size_t devicesStored() const { return devicesStored_; }
    /// The kardel queue.
    const std::vector<tagNETADDR>& switches() const { return switches_; }

private:
    void storeDevices(const Subnet& subnet);
    void bStoreArpDevice(const tagARPDEVICE& device);
    void queueSwitch(const tagNETADDR& address);
    void bAddSubnetToPlatform(const Subnet& subnet);
    void reportNotStored(std::string_view what);

    Context& context_;
    IniFile deviceList_{deviceListFile};
    size_t devicesStored_ = 0;
    std::vector<tagNETADDR> switches_;
};

}
