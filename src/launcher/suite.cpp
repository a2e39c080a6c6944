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

// Registers the suite's programs and modules with the current desktop and starts none of them. The
// lists hold functions, not programs: each is called once and the Program it returns is
// registered. Both loops do the same, so moving an entry from one list to the other changes
// nothing but the order of registration. All functions in a list must have the same signature, or
// the type of the loop variable cannot be deduced.
void registerSuite() {
    // Commands of their own.
    for (const auto program : {devicesProgram, companions::hostWindowProgram, companions::hostCommandProgram,
                               polling::statmonProgram, polling::gridmonProgram, hostsync::hostlinkProgram,
                               discovery::arpsweepProgram, discovery::nodescanProgram,
                               bindscan::bindscanProgram, companions::scandeskProgram, mapview::segmapProgram,
                               mapview::mapfeedProgram, paneld::paneldProgram, nodediag::nodediagProgram,
                               sheetd::sheetdProgram, bootcfg::netbootdProgram, marquell::marquellProgram})
        registerProgram(program());

    // Started only by other programs.
    for (const auto program :
         {companions::mordex2Program, companions::watchdogProgram, companions::kardelProgram,
          companions::tressanProgram, companions::nodetapProgram, companions::whoscanProgram})
        registerProgram(program());
    // Called for its effect, unlike the entries above: this function and those below do their own
    // registering instead of returning one Program, so they cannot join a list.
    toposerver::registerTopologyServers();

    // Loaded by name.
    registerTranslatorModules();
    mechanisms::registerPopupMechanisms();
    companions::registerVestrel();
    registerStatndb();
}

}
