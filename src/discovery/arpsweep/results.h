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

    /// What cannot be written is reported through the context, which then ends the run with status 1.
    void bFinishSubnet(const Subnet& subnet, const std::string& subnetLine);
    void bStoreKardelSwitches(HGLOBAL reply);

    size_t devicesStored() const { return devicesStored_; }
    /// The kardel queue.
    const std::vector<tagNETADDR>& switches() const { return switches_; }

private:
    void storeDevices(const Subnet& subnet);
    bool bStoreArpDevice(const tagARPDEVICE& device);
    void queueSwitch(const tagNETADDR& address);
    void bAddSubnetToPlatform(const Subnet& subnet);
    /// False when the device database cannot be reached at all.
    bool storeSwitch(const tagNETADDR& address);

    Context& context_;
    IniFile deviceList_{deviceListFile};
    size_t devicesStored_ = 0;
    std::vector<tagNETADDR> switches_;
};

}
