// The desktop with the sample as one more program.
#include "launcher/commands.h"
#include "launcher/sample/sample.h"
#include "launcher/suite.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    using namespace norvessa;
    // The sample's settings tie a home to loopback, so the operator's default one is never taken.
    const char* const home = std::getenv("NORVESSA_HOME");
    const bool wantsHelp = argc == 2 && std::string_view(argv[1]) == "--help";
    if (!wantsHelp && (!home || !*home)) {
        std::fputs("norvessa-sample: set NORVESSA_HOME to a new folder\n", stderr);
        return 2;
    }
    return launcher::runCommandLine(argc, argv, [] {
        launcher::registerSuite();
        registerProgram(launcher::sampleProgram());
    });
}
