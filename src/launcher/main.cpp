// The one executable of the suite.
#include "launcher/commands.h"
#include "launcher/suite.h"

int main(int argc, char** argv) {
    return norvessa::launcher::runCommandLine(argc, argv, norvessa::launcher::registerSuite);
}
