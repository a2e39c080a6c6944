// The desktop with the sample as one more program.
#include "launcher/commands.h"
#include "launcher/sample/sample.h"
#include "launcher/suite.h"

int main(int argc, char** argv) {
    using namespace norvessa;
    return launcher::runCommandLine(argc, argv, [] {
        launcher::registerSuite();
        registerProgram(launcher::sampleProgram());
    });
}
