// Starting Net-SNMP's agent and trap receiver.
#include "support/snmp_peers.h"

#include "platform/files.h"
#include "platform/text.h"

namespace norvessa::test {
namespace {

// The peer reads this file after the return, so the folder must outlive its start.
std::string configure(const TemporaryFolder& folder, const std::string& text) {
    const std::string file = folder.path() / "peer.conf";
    if (!replaceHostFile(file, text + "\n"))
        throw std::system_error(errno, std::generic_category(), file);
    return file;
}

// The version banner is the sign of readiness. It can be seen here because -Lo sends the log to
// standard output, which Process keeps in a file.
void awaitStart(const Process& process) {
    if (!eventually([&] { return contains(process.output(), "NET-SNMP version"); }))
        throw std::runtime_error("the peer did not start: " + process.output() + process.errors());
}

// -f keeps the daemon in the foreground, so the process that is killed later is the daemon itself
// and not a parent that has already left. -C with -c makes it read this configuration alone,
// whatever the machine has installed.
std::vector<std::string> snmpdCommand(const TemporaryFolder& folder, const std::string& address,
                                      const std::string& extraConfiguration) {
    return {"snmpd",
            "-f",
            "-Lo",
            "-r",
            "-I",
            "-smux",
            "-C",
            "-c",
            configure(folder, "rocommunity tarmok\nrwcommunity selvane\ndontLogTCPWrappersConnects yes\n" +
                                  extraConfiguration),
            "udp:" + address + ":161"};
}

}

// folder_ is declared before process_, so it is there for the configuration and is removed only
// after the daemon has been killed.
Snmpd::Snmpd(const std::string& address, const std::string& extraConfiguration, const LinkedNamespace* inside)
    : address_(address), process_(inside ? inside->command(snmpdCommand(folder_, address, extraConfiguration))
                                         : snmpdCommand(folder_, address, extraConfiguration)) {
    awaitStart(process_);
}

std::vector<std::string> Snmpd::values(const std::string& client, const std::string& oid) const {
    // The output options leave out names and types, and print time ticks and enumerations as plain
    // numbers, which makes the lines easy to compare.
    return splitWords(run({client, "-v1", "-c", "tarmok", "-Oqvnte", address_, oid}).output, "\n");
}

// -n and -On keep addresses and object names numeric. The doubled backslash passes \n on to
// snmptrapd, which makes the line break itself.
Snmptrapd::Snmptrapd()
    : process_({"snmptrapd", "-f", "-Lo", "-n", "-On", "-C", "-c",
                configure(folder_, "authCommunity log tarmok"), "-F", "TRAP %N %w %q %a %v\\n",
                "udp:127.0.0.1:162"}) {
    awaitStart(process_);
}

std::vector<std::string> Snmptrapd::traps() const {
    auto lines = splitWords(process_.output(), "\n");
    // The daemon's log shares this output, so only lines with the prefix from the format count.
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("TRAP "); });
    return lines;
}

}
