// The command line and the list file.
#include "discovery/arpsweep/command_line.h"

#include "platform/files.h"
#include "services/core/address_text.h"

#include <fmt/format.h>

namespace norvessa::discovery::arp {
namespace {

/// Each argument is looked at by itself, so that a file name cannot hold a switch.
std::string argumentWith(const Launch& launch, std::string_view key) {
    const auto found = std::ranges::find_if(launch.arguments,
                                            [&](const std::string& word) { return word.starts_with(key); });
    return found == launch.arguments.end() ? "" : *found;
}

std::string wordAfter(const Launch& launch, std::string_view key) {
    std::string word;
    bGetWordAfterKey(argumentWith(launch, key), key, word);
    return word;
}

struct Source {
    std::string_view noun;
    std::optional<tagNETADDR> given;
    bool (Sweep::*add)(const tagNETADDR&);
    GetListFromPlatformDb* askPlatform;
    std::string_view failure;
};

bool readListFile(const std::string& file, const Source& source, Sweep& sweep) {
    const IniFile list(searchFile(file).value_or(file));
    const std::string section = fmt::format("{}s", source.noun);
    const int count = list.number(section, "Total " + section, 0);
    for (int number = 1; number <= std::min(count, INT16_MAX); ++number) {
        const auto address = tagNETADDR::parse(list.text(section, fmt::format("{}{}", source.noun, number)));
        if (address && address->family == FamilyIp && !address->empty() && !(sweep.*source.add)(*address))
            return false;
    }
    return count >= 1;
}

template <class Entry>
std::string logSection(std::string_view noun, const std::vector<Entry>& entries) {
    std::string section = fmt::format(" Start Of {} Entries \n -------------------------\n\n", noun);
    for (const Entry& entry : entries)
        section += entry.address.text() + "\n";
    return section + "\n\n\n";
}

bool startFiles(Context& context, const Sweep& sweep) {
    const std::string logStart =
        logSection("Subnet", sweep.subnets()) + logSection("Router", sweep.routers());
    return (replaceFile(resultFile, "") &&
            (!context.settings.logData || replaceFile(logFile, toTextMode(logStart)))) ||
           context.fail("The result files cannot be written in " + currentDirectory().string());
}

}

bool bParseArpCommandLine(const Launch& launch, Context& context, Sweep& sweep) {
    context.boxesOn = wordAfter(launch, "-g") != "0";
    const std::string fileArgument = argumentWith(launch, "-f");
    const std::string file = fileArgument.empty() ? "" : fileArgument.substr(2);
    const Source sources[] = {{"Subnet", tagNETADDR::parse(wordAfter(launch, "-n")), &Sweep::bAddSubnet,
                               context.platform.getSubnets, text::noSubnets},
                              {"Router", tagNETADDR::parse(wordAfter(launch, "-R")), &Sweep::bAddRouter,
                               context.platform.getRouters, text::noRouters}};
    for (const Source& source : sources)
        if (source.given && source.given->family == FamilyIpx)
            return context.fail(text::notIp);
    for (const Source& source : sources)
        if (!(source.given    ? (sweep.*source.add)(*source.given)
              : !file.empty() ? readListFile(file, source, sweep)
                              : source.askPlatform(context.window) == 1))
            return context.fail(source.failure);

    context.report(ToTitle, fmt::format("Total Subnets={}", sweep.subnets().size()));
    context.report(ToTitle, fmt::format("Total Routers={}", sweep.routers().size()));
    context.report(ToList, fmt::format(text::totals, sweep.subnets().size(), sweep.routers().size()));
    return startFiles(context, sweep);
}

}
