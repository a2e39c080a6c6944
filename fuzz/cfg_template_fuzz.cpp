// Any text as a configuration file template, and as an existing CFG file. The first byte picks the
// dialect and how many interfaces the device has. A file built from the template must give back, as
// AGENTSET reads it again, the communities that were put into it.
#include "bootcfg/agentset/cfg_file.h"
#include "platform/text.h"
#include "require.h"

using namespace norvessa;
using norvessa::fuzz::require;
using namespace norvessa::bootcfg;

namespace {

DeviceSetup setupOf(uint8_t choice) {
    DeviceSetup setup;
    setup.record.multiInterface = choice & 1;
    setup.record.imagePath = "C:\\TFTP\\en21.img";
    setup.record.cfgPath = "C:\\TFTP\\device.cfg";
    const size_t interfaces = 1 + (choice >> 1) % mostInterfaces;
    for (size_t i = 0; i < interfaces; ++i) {
        setup.macTexts[i] = "0A3C7E00000" + std::to_string(i + 1);
        setup.record.ip[i] = *tagNETADDR::parse("10.0.0." + std::to_string(i + 2));
    }
    setup.subnetMask = *tagNETADDR::parse("255.255.255.0");
    setup.gateway = *tagNETADDR::parse("10.0.0.1");
    setup.trapReceiver = *tagNETADDR::parse("10.0.0.9");
    setup.communities = {"fuzzread", "fuzzwrite"};
    setup.trapCommunity = "fuzztrap";
    if (choice & 8)
        setup.subImages[0] = "C:\\TFTP\\sub.img";
    return setup;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const DeviceSetup setup = setupOf(data[0]);
    const bool mib = setup.record.multiInterface != 0;
    const std::string_view text = asText({data + 1, size - 1});

    mentionedCommunities(text, mib);
    assignedCommunities(text, mib);

    const std::string built = buildCfgText(setup, text);
    const Communities found = assignedCommunities(built, mib);
    require(found.read == setup.communities.read && found.write == setup.communities.write);
    return 0;
}
