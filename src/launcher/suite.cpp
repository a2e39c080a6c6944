// The table of the suite's programs and modules.
#include "launcher/suite.h"

#include "launcher/devices_command.h"
#include "translator/translator.h"

namespace norvessa::launcher {

void registerSuite() {
    registerTranslatorModules();
    registerProgram(devicesProgram());
}

}
