// The table of the suite's programs and modules.
#include "launcher/suite.h"

#include "companions/toposerver/toposerver.h"
#include "launcher/devices_command.h"
#include "mapview/mapfeed/mapfeed.h"
#include "mapview/segmap/segmap.h"
#include "translator/translator.h"

namespace norvessa::launcher {

void registerSuite() {
    registerTranslatorModules();
    registerProgram(devicesProgram());
    registerProgram(mapview::segmapProgram());
    registerProgram(mapview::mapfeedProgram());
    toposerver::registerTopologyServers();
}

}
