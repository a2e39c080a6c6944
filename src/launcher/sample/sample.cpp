// Seeds the sample's home, serves its network and starts the programs.
#include "launcher/sample/sample.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/shipped.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "services/hostrecs/hostrecs.h"
#include "simnet/sample_network.h"
#include "ui/application.h"

#include <fmt/format.h>

namespace norvessa::launcher {
namespace {

using simnet::SampleNetwork;

// Runs the suite against a simulated network, in a home that is filled on the first start.
// sampleMain refuses a home that holds foreign devices, writes the settings, fills the device
// database from the network's sites and starts the programs for the first site. It then stays in
// serve, which feeds the network and makes one bridge fall silent and answer again until the
// desktop ends. The network is a local of sampleMain, so it must outlive serve, whose timer holds
// a reference to it.
constexpr uint16_t pollSeconds = 10;
constexpr Millis timeUp = 30s;
constexpr Millis timeDown = 40s; ///< Long enough for two polls to go unanswered.

constexpr std::string_view help = R"(usage: norvessa-sample

Starts the suite on a simulated network on loopback. It fills its home with settings and devices, so
$NORVESSA_HOME must name one that is new, or the sample's own.
)";

struct Setting {
    std::string_view section, key, value;
};
// Stands for a finished seeding: it is written together with the other settings, and sampleMain
// compares the stored value with this one to recognize its own home on a later start.
constexpr Setting marker{"Sample", "Seeded", "1"};
constexpr Setting settings[] = {
    {"Sockets", "PortOffset", "20000"},
    {"Sockets", "BindAddress", "127.0.0.1"},
    {"Norvessa", "DefaultTimeout", "2"},
    {"poller", "timer", "2000"},
    {"OV HX", "Poll Interval", "2"},
    {"Hub Discovery", "Device TimeOut", "2"},
    marker,
};

int fail(std::string_view reason) {
    printError(fmt::format("norvessa-sample: {}\n", reason));
    return 1;
}

bool seedDevices(const SampleNetwork::Site& site) {
    const std::string list = inHome("sample-devices.csv");
    const bool imported =
        replaceFile(list, site.flat.deviceList()) && started(startProgram({"devices", "import", list}));
    // The list is just a carrier for the import, so it goes whether or not the import worked.
    removeFile(list);

    std::vector<tagPOLLREQ> polls;
    for (const auto& bridge : site.flat.bridges)
        polls.push_back({bridge.address, pollSeconds});
    for (const auto& node : site.flat.switches)
        polls.push_back({node.address, pollSeconds});
    tagHXOBJECTREC router{.address = site.router};
    router.type = "ROUTER";
    router.name = fmt::format("{} router", site.name);
    const DevDb db;
    const auto nameSegment = [&](const simnet::FlatNetwork::Segment& segment) {
        return setObjectName(db, segment.address, KindSegment, segment.hubs.front().name);
    };
    // The chain stops at the first failure, so no names, poll requests or host objects are written
    // for devices that were not imported. Each segment takes the name of its first hub and
    // therefore needs at least one.
    return imported && std::ranges::all_of(site.flat.segments, nameSegment) &&
           setObjectName(db, site.representative(), KindFlatNetwork, site.name) &&
           bPutPollRequests(db, 0, DBCHG_ADD, polls) && addHostObjects({&router, 1}).empty();
}

void startPrograms(const SampleNetwork::Site& site) {
    for (const char* name : {"hostlink", "statmon"})
        startProgram({name});
    startProgram({"netbootd"}, Show::Minimized);
    startProgram({"segmap", "-n" + site.representative().text()});
    startProgram({"norvessa"}); // Last, or the map would cover it.
    // Closing it asks for the end of the suite, and the programs may keep the suite and it running.
    setSuiteWindow(findWindowByClass(hostPlatformClass));
}

/// Until the desktop ends.
void serve(SampleNetwork& network) {
    setTimer(0, 0, 1s, [&] { network.feedProbe(); });
    simnet::Device& bridge = network.unreliableBridge();
    while (!desktopEnding()) {
        // The condition is never true, so the wait runs for its full time unless the desktop ends.
        // The present state picks the length: 30 s while the bridge answers, 40 s while it is
        // silent, 70 s for a full round.
        pumpUntil([] { return false; }, bridge.silent() ? timeDown : timeUp);
        if (desktopEnding())
            break;
        // The state flips before the message is built, so the text tells the new state.
        bridge.setSilent(!bridge.silent());
        printOut(fmt::format("{} The bridge {} {}.\n", formatTime("%H:%M:%S"), bridge.address.text(),
                             bridge.silent() ? "stops answering" : "answers again"));
    }
}

int sampleMain(const Launch& launch) {
    if (launch.previousInstance != 0)
        return fail("the sample is already running");
    const bool seeded = IniFile(coreIni).text(marker.section, marker.key) == marker.value;
    // This comes before anything is written, so a home with devices but no marker is turned down
    // with its settings unchanged.
    if (tagNETADDR key; !seeded && bFirstDevKey(DevDb(), key))
        return fail(homeDirectory().string() + " is in use; set NORVESSA_HOME to a new folder");
    if (!seeded && !seedSampleSettings())
        return fail("cannot write to " + homeDirectory().string());
    setCurrentDirectory(homeDrive); // Logs and result files stay in the home too.

    SampleNetwork network;
    // Asked separately from the marker, so a seeded home whose device database is empty gets its
    // devices again, while one that has devices keeps them.
    if (tagNETADDR key; !bFirstDevKey(DevDb(), key) && !std::ranges::all_of(network.sites, seedDevices))
        return fail("device database: " + devDbErrorText());
    startPrograms(network.sites.front());
    printOut(fmt::format("Norvessa is running on the sample network{}. Ctrl-C ends it.\nFor its commands: "
                         "export NORVESSA_HOME={}\n",
                         ui::hasDisplay() ? "" : ", with no display, so no window shows",
                         homeDirectory().string()));
    serve(network);
    return 0;
}

}

bool seedSampleSettings() {
    IniFile ini(coreIni);
    for (const auto& [section, key, value] : settings)
        ini.set(section, key, value);
    // The shipped files go first, and save() is reached only when each of them was written. A
    // failure on the way returns false, and sampleMain then ends before it starts a program.
    return std::ranges::all_of(shippedFilesIn("sample/"),
                               [](const ShippedFile& file) {
                                   return replaceFile(inHome(fileNameOf(file.name)), file.content);
                               }) &&
           ini.save();
}

Program sampleProgram() {
    return {.name = "norvessa-sample", .main = sampleMain, .help = help, .switches = noSwitches};
}

}
