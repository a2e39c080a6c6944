// norvessa host add, remove and list.
#include "companions/hostplatform/host_platform.h"
#include "companions/hostplatform/objects.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::companions {
namespace {

constexpr std::string_view help = R"(usage: norvessa host add ADDRESS TYPE [NAME]
       norvessa host remove ADDRESS
       norvessa host list

TYPE is BOX for a hub, BRIDGE, SWITCH, ROUTER, or any other word. HOSTLINK carries changes over into the
suite's databases, at once when it runs and otherwise when it next starts.
)";

std::string list() {
    const auto objects = listHostObjects();
    if (!objects)
        return "host database: " + HostDb().errorText();
    std::string listing;
    const auto addLine = [&](const std::vector<std::string>& cells) {
        listing
            .append(trim(fmt::format("{:<21} {:<8} {:<25} {:<8} {}", cells[0], cells[1], cells[2], cells[3],
                                     cells[4])))
            .append("\n");
    };
    addLine(objectColumns);
    for (const tagHXOBJECTREC& object : *objects)
        addLine(objectCells(object));
    printOut(listing);
    return "";
}

int hostMain(const Launch& launch) {
    const auto& words = launch.arguments;
    std::string problem;
    if ((words.size() == 3 || words.size() == 4) && words[0] == "add") {
        problem = addObject(words[1], words[2], words.size() == 4 ? words[3] : "");
    } else if (words.size() == 2 && words[0] == "remove") {
        const auto address = tagNETADDR::parse(words[1]);
        problem = address ? removeHostObject(*address) : "that is no device's address";
    } else if (words.size() == 1 && words[0] == "list") {
        problem = list();
    } else {
        printError(help);
        return 2;
    }
    if (!problem.empty())
        printError(fmt::format("norvessa host: {}\n", problem));
    return problem.empty() ? 0 : 1;
}

}

Program hostCommandProgram() {
    return {"host", hostMain, help};
}

}
