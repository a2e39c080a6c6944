// Any text as image.txt and as module.txt, split at the first NUL. module.txt is written again from
// image.txt and the images in the boot server's root, and must then list just those rows of image.txt;
// both files give a module map. A line that reading passes over is named on the standard error, and
// module.txt as written has none.
#include "bootcfg/agentset/module_maps.h"
#include "platform/files.h"
#include "platform/text.h"
#include "require.h"
#include "support/test_desktop.h"

using namespace norvessa;
using norvessa::fuzz::require;
using namespace norvessa::bootcfg;

namespace {

bool sameRow(const tagMODULEVERSION& a, const tagMODULEVERSION& b) {
    return a.moduleId == b.moduleId && a.version.view() == b.version.view() &&
           equalsNoCase(a.imageFile.view(), b.imageFile.view());
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static test::TestDesktop desktop;
    const std::string_view text = asText({data, size});
    const size_t split = std::min(text.find('\0'), text.size());
    const std::string_view images = text.substr(0, split), modules = text.substr(std::min(split + 1, size));

    require(replaceFile(inHome(moduleFile), modules));
    require(readVersions(moduleFile).has_value());
    buildModuleMap();

    require(replaceFile(inHome("image.txt"), images));
    const auto known = readVersions("image.txt");
    require(known.has_value() && writeModuleFile());
    // module.txt as written holds no line that reading passes over.
    desktop.console->errors.clear();
    const auto written = readVersions(moduleFile);
    require(written.has_value() && desktop.console->errors.empty());
    for (const tagMODULEVERSION& row : *written)
        require(
            std::ranges::any_of(*known, [&](const tagMODULEVERSION& each) { return sameRow(row, each); }));
    for (const tagMODULEMAP& row : buildModuleMap())
        require(std::ranges::any_of(*written,
                                    [&](const tagMODULEVERSION& each) { return sameRow(row.newest, each); }));
    desktop.boxes->shown.clear();
    return 0;
}
