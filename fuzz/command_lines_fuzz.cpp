// Any command line for one of the twelve programs, or for a server started with the launch switches, on a
// desktop of its own with the simulated network. The first byte picks the program. The program runs a
// little, the suite is shut down, and nothing may crash or be left behind. What it says is printable.
#include "launcher/suite.h"
#include "platform/programs.h"
#include "platform/text.h"
#include "require.h"
#include "shared/messages.h"
#include "support/test_desktop.h"

#include <filesystem>

using namespace norvessa;
using norvessa::fuzz::require;
using norvessa::fuzz::requireNoBlocksLeft;

namespace {

constexpr std::string_view programs[] = {"segmap",   "statmon",  "hostlink", "nodescan", "paneld",
                                         "arpsweep", "nodediag", "sheetd",   "mapfeed",  "gridmon",
                                         "bindscan", "netbootd", "nodetap",  "cordmap"};

void settle(Millis duration) {
    pumpUntil([] { return false; }, duration);
}

/// What a program tells the operator about its command line shows no control character of the line.
bool printable(std::string_view text) {
    return std::ranges::none_of(
        text, [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) && c != '\n'; });
}

/// A '/' may open a word, as NODEDIAG's view switches do, when a name of letters and digits follows that is
/// none of the host's top folders or files, whatever its case: such a word can name no host path that exists.
bool isSwitchWord(std::string_view word, const std::vector<std::string>& topNames) {
    const std::string_view name = word.substr(1);
    return !name.empty() && std::ranges::all_of(name, [](char c) { return std::isalnum(uint8_t(c)) != 0; }) &&
           std::ranges::none_of(topNames, [&](const std::string& top) { return equalsNoCase(top, name); });
}

std::vector<std::string> hostTopNames() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/", ignored))
        names.push_back(entry.path().filename().string());
    return names;
}

/// Paths on the line may name only files of the home: a host path or a way up out of it is not tried.
bool staysInHome(std::string_view line) {
    static const std::vector<std::string> topNames = hostTopNames();
    if (contains(line, "..") || contains(line, "~"))
        return false;
    for (size_t slash = line.find('/'); slash != line.npos; slash = line.find('/', slash + 1)) {
        const bool opensWord = slash == 0 || line[slash - 1] == ' ';
        const size_t end = std::min(line.find_first_of(" \t\r\n", slash), line.size());
        if (!opensWord || !isSwitchWord(line.substr(slash, end - slash), topNames))
            return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view arguments = asText({data + 1, size - 1});
    if (!staysInHome(arguments) || contains(arguments, std::string_view("\0", 1)))
        return 0;
    {
        test::TestDesktop desktop;
        launcher::registerSuite();
        // A window that a server's -c switch can name, as a starter's would be.
        test::Mailbox starter;
        winExec(std::string(programs[data[0] % std::size(programs)]) + " " + std::string(arguments));
        settle(3s);
        if (!desktopEnding() && !enumWindows().empty())
            shutDownSuite();
        settle(5s);
        // What a server reported to the starter is the starter's to free, as its procedure would.
        for (const MSG& msg : std::exchange(starter.received, {}))
            if (msg.discard)
                msg.discard(msg.lParam);
        require(printable(desktop.console->errors) && printable(desktop.console->output));
        for (const std::string& text : desktop.boxes->texts())
            require(printable(text));
        requireNoBlocksLeft(desktop.finish());
    }
    return 0;
}
