// Which files TFTP sends, so that BOOTP names no other.
#pragma once

#include "platform/walk.h"

#include <optional>

namespace norvessa::bootcfg {

/// The file at `place` opened as TFTP sends it: a regular file, its last name no link; none otherwise.
Descriptor openToSend(const Placement& place);

/// Whether not everybody may read the opened file. TFTP answers anyone who asks, so it sends no such file.
bool isPrivate(const Descriptor& file);

/// The size of the file that TFTP, serving `root`, sends to a client that asks for `name`; nothing when it
/// would send none. A relative name is thus taken below the root, as TFTP takes it.
std::optional<uint64_t> servableSize(std::string_view root, std::string_view name);

}
