// The table of the suite's programs and modules.
#include "launcher/suite.h"

#include "companions/mordex2/mordex2.h"
#include "launcher/devices_command.h"
#include "polling/gridmon/gridmon.h"
#include "polling/statmon/statmon.h"
#include "translator/translator.h"

namespace norvessa::launcher {

void registerSuite() {
    registerTranslatorModules();
    registerProgram(devicesProgram());
    registerProgram(polling::statmonProgram());
    registerProgram(polling::gridmonProgram());
    registerProgram(companions::mordex2Program());
}

}
