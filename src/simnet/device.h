// One simulated SNMPv1 agent: its objects, its communities and the ways it can misbehave.
#pragma once

#include "services/mib/mib.h"
#include "shared/net_address.h"

namespace norvessa::simnet {

class Device {
public:
    tagNETADDR address;
    std::string readCommunity;
    std::string writeCommunity;
    std::map<Oid, SnmpValue> objects;

    Millis delay{};
    /// When not ErrorNone, every answer carries this error-status.
    int32_t errorStatus = ErrorNone;
    /// Runs before each request is answered, for values that move.
    std::function<void(Device&)> refresh;
    /// Decides a SET in place of the plain rule, by which the objects must exist with the same types. It
    /// stores what it accepts and returns the error-status, with the error-index in its second parameter.
    std::function<int32_t(const std::vector<VarBind>&, int32_t&)> onSet;
    /// Sees each request with its answer and may change that; returning false drops it.
    std::function<bool(const SnmpMessage& request, SnmpMessage& answer)> intercept;
    /// Requests with a right community that reached the device while it was not silent.
    size_t requestsSeen = 0;

    /// Sets objects from words such as these, and throws std::invalid_argument for one that is wrong:
    ///   sysName="hub 1"  ifDescr.1=eth0     an object of the MIB data, by default instance 0
    ///   @3.10.0.0.7                         the instance of the objects that follow on this line
    ///   1.3.6.1.9.0=integer:5               any other object, with its syntax
    Device& set(std::string_view lines);
    /// Removes the objects whose names start with this one, such as "ifDescr.1" or a whole "ifDescr".
    void remove(std::string_view name);
    /// Nothing for a wrong community, and for what is no request.
    std::optional<SnmpMessage> answer(const SnmpMessage& request) { return answer(SnmpMessage(request)); }
    /// The same, turning the request into its answer in place of a copy.
    std::optional<SnmpMessage> answer(SnmpMessage&& request);

    /// A silent device answers neither SNMP nor, on the in-memory network, echo requests.
    void setSilent(bool silent);
    bool silent() const { return silent_; }

private:
    void assign(std::string_view word, const Oid& instance);
    /// Leaves the bindings as they were when it fails.
    int32_t read(bool next, std::vector<VarBind>& bindings, int32_t& errorIndex) const;
    int32_t write(const std::vector<VarBind>& bindings, int32_t& errorIndex);

    bool silent_ = false;
};

/// "ifDescr.1" or a dotted identifier. Throws std::invalid_argument for an unknown name.
Oid oidOf(std::string_view name);
/// Whether a SET may put `value` in the place of `old`, as an agent judges it: of the same type, and a number
/// that the 32 bits of that type hold. Anything else is a bad value.
bool mayReplace(const SnmpValue& old, const SnmpValue& value);

}
