// The table of the suite's programs and modules.
#include "launcher/suite.h"

#include "launcher/devices_command.h"
#include "popups/mechanisms/mechanisms.h"
#include "popups/nodediag/nodediag.h"
#include "popups/paneld/paneld.h"
#include "popups/sheetd/sheetd.h"
#include "translator/translator.h"

namespace norvessa::launcher {

void registerSuite() {
    registerTranslatorModules();
    registerProgram(devicesProgram());
    mechanisms::registerPopupMechanisms();
    registerProgram(paneld::paneldProgram());
    registerProgram(nodediag::nodediagProgram());
    registerProgram(sheetd::sheetdProgram());
}

}
