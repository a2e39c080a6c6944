// Any text as the CSV of `norvessa devices import`, on a desktop in a home of its own. A file that is
// refused is named with its line, and nothing of it is stored; one that is taken is listed whole.
#include "launcher/csv.h"
#include "launcher/devices_command.h"
#include "platform/files.h"
#include "platform/text.h"
#include "require.h"
#include "support/test_desktop.h"

using namespace norvessa;
using norvessa::fuzz::require;
using norvessa::fuzz::requireNoBlocksLeft;
using namespace norvessa::launcher;

namespace {

constexpr std::string_view listingHeader =
    "address,class,name,timeout,poll_interval,poll_method,representative\n";

int devices(std::vector<std::string> arguments) {
    return devicesProgram().main(Launch{std::move(arguments)});
}

/// The addresses of the rows, as the listing writes them.
std::vector<std::string> addressesOf(std::string_view text) {
    const std::vector<CsvRow> rows = parseCsv(text);
    const auto column =
        std::ranges::find_if(rows.front().cells,
                             [](const std::string& name) { return equalsNoCase(name, "address"); }) -
        rows.front().cells.begin();
    std::vector<std::string> addresses;
    for (size_t i = 1; i < rows.size(); ++i)
        addresses.push_back(tagNETADDR::parse(rows[i].cells.at(column))->text());
    return addresses;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::TestDesktop desktop;
    const std::string_view text = asText({data, size});
    require(replaceFile("fuzz.csv", text));

    const int status = devices({"import", "fuzz.csv"});
    const std::string errors = std::exchange(desktop.console->errors, "");
    require(devices({"list"}) == 0);
    const std::string& listing = desktop.console->output;
    if (status == 0) {
        for (const std::string& address : addressesOf(text))
            require(contains(listing, "\n" + address + ","));
    } else {
        require(status == 1 && contains(errors, "fuzz.csv") &&
                (contains(errors, "nothing was imported") || contains(errors, "has no header")));
        require(listing.ends_with(listingHeader));
    }
    requireNoBlocksLeft(desktop.finish());
    return 0;
}
