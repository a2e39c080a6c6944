// Identifying the devices of one subnet at a time.
#pragma once

#include "discovery/arpsweep/context.h"
#include "discovery/arpsweep/tables.h"
#include "services/snmp/codec.h"

#include <map>

namespace norvessa::discovery::arp {

class Identifier {
public:
    explicit Identifier(Context& context) : context_(context) {}

    /// Reads the communities and builds the objects blocks; false when the MIB lacks an object.
    bool prepare();
    void logSkippedCommunities();
    /// True when every device has answered or failed, or the subnet has been silent for too long.
    bool isThrough(const Subnet& subnet) const;
    /// Asks the devices that wait.
    void bIdentifySubnetDevices(Subnet& subnet);
    /// The subnet's late replies then match nothing.
    void endSubnet() { requests_.clear(); }
    bool awaits(uint16_t requestId) const { return requests_.contains(requestId); }
    void onReply(Subnet& subnet, const GlobalBlock& reply);

private:
    struct Request {
        size_t device;
        Phase phase;
        std::string community;
    };

    bool bSendDeviceRequests(const tagARPDEVICE& device, size_t index);
    void takeObjectId(tagARPDEVICE& device, const Oid& sysObjectId, const std::string& community);

    Context& context_;
    std::vector<std::string> communities_;
    int skippedCommunities_ = 0;
    GlobalBlock objectIdObjects_;
    GlobalBlock mibLevelObjects_;
    std::map<uint16_t, Request> requests_;
};

}
