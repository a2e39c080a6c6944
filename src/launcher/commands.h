// The command line of norvessa and of the links to it.
#pragma once

namespace norvessa::launcher {

/// Becomes the home's desktop or hands the command to it; returns the program's exit status.
int runCommandLine(int argc, char** argv, void (*registerPrograms)());

}
