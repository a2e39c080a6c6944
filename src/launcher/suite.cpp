// The table of the suite's programs and modules.
#include "launcher/suite.h"

#include "bootcfg/netbootd/netbootd.h"
#include "companions/hostplatform/host_platform.h"
#include "companions/kardel/kardel.h"
#include "companions/marquell/marquell.h"
#include "companions/mordex2/mordex2.h"
#include "companions/nodetap/nodetap.h"
#include "companions/scandesk/scandesk.h"
#include "companions/toposerver/toposerver.h"
#include "companions/tressan/tressan.h"
#include "companions/vestrel/vestrel.h"
#include "companions/watchdog/watchdog.h"
#include "companions/whoscan/whoscan.h"
#include "discovery/arpsweep/arpsweep.h"
#include "discovery/bindscan/bindscan.h"
#include "discovery/nodescan/nodescan.h"
#include "hostsync/hostlink.h"
#include "launcher/devices_command.h"
#include "mapview/mapfeed/mapfeed.h"
#include "mapview/segmap/segmap.h"
#include "polling/gridmon/gridmon.h"
#include "polling/statmon/statmon.h"
#include "popups/mechanisms/mechanisms.h"
#include "popups/nodediag/nodediag.h"
#include "popups/paneld/paneld.h"
#include "popups/sheetd/sheetd.h"
#include "services/statndb/statndb.h"
#include "translator/translator.h"

namespace norvessa::launcher {

void registerSuite() {
    registerTranslatorModules();
    registerProgram(devicesProgram());
    registerProgram(bootcfg::netbootdProgram());
    registerProgram(marquell::marquellProgram());
    registerProgram(mapview::segmapProgram());
    registerProgram(mapview::mapfeedProgram());
    toposerver::registerTopologyServers();
    mechanisms::registerPopupMechanisms();
    registerProgram(paneld::paneldProgram());
    registerProgram(nodediag::nodediagProgram());
    registerProgram(sheetd::sheetdProgram());
    registerProgram(polling::statmonProgram());
    registerProgram(polling::gridmonProgram());
    registerProgram(companions::mordex2Program());
    registerProgram(hostsync::hostlinkProgram());
    registerProgram(companions::watchdogProgram());
    registerProgram(companions::hostWindowProgram());
    registerProgram(companions::hostCommandProgram());
    registerProgram(discovery::arpsweepProgram());
    registerProgram(discovery::nodescanProgram());
    registerProgram(bindscan::bindscanProgram());
    registerProgram(companions::scandeskProgram());
    registerProgram(companions::kardelProgram());
    registerProgram(companions::tressanProgram());
    registerProgram(companions::nodetapProgram());
    registerProgram(companions::whoscanProgram());
    companions::registerVestrel();
    registerStatndb();
}

}
