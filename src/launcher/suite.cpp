// The table of the suite's programs and modules.
#include "launcher/suite.h"

#include "bootcfg/netbootd/netbootd.h"
#include "companions/marquell/marquell.h"
#include "launcher/devices_command.h"
#include "translator/translator.h"

namespace norvessa::launcher {

void registerSuite() {
    registerTranslatorModules();
    registerProgram(devicesProgram());
    registerProgram(bootcfg::netbootdProgram());
    registerProgram(marquell::marquellProgram());
}

}
