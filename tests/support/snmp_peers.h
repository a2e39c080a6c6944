// Net-SNMP's own agent and trap receiver as independent peers. Use them in a network namespace.
#pragma once

#include "support/process.h"

namespace norvessa::test {

/// Reads with "tarmok" and writes with "selvane". It answers when the constructor returns.
class Snmpd {
public:
    /// With `inside`, it runs in that namespace.
    explicit Snmpd(const std::string& address = "127.0.0.2", const std::string& extraConfiguration = "",
                   const class LinkedNamespace* inside = nullptr);

    /// What a command-line client (snmpget, snmpwalk) prints: the values alone, one on each line.
    std::vector<std::string> values(const std::string& client, const std::string& oid) const;

private:
    std::string address_;
    TemporaryFolder folder_;
    Process process_;
};

/// Listens on 127.0.0.1:162 when the constructor returns.
class Snmptrapd {
public:
    Snmptrapd();
    /// A line for each trap: "TRAP <enterprise> <generic> <.specific> <agent-addr> <bindings>".
    std::vector<std::string> traps() const;

private:
    TemporaryFolder folder_;
    Process process_;
};

}
