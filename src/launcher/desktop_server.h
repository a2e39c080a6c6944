// The process that is a home's desktop: it runs its own command and those that are handed to it.
#pragma once

#include "launcher/handover.h"

namespace norvessa::launcher {

/// Runs until every command's program has ended, or until `norvessa stop`, SIGINT or SIGTERM. Returns the
/// exit status of `first`. The caller holds the home's lock.
int runDesktop(const std::filesystem::path& home, const Command& first, void (*registerPrograms)());

/// Runs a command that opens no window and ends by itself, without taking others meanwhile.
int runAlone(const std::filesystem::path& home, const Command& command, void (*registerPrograms)());

}
