// Which files TFTP sends, so that BOOTP names no other.
#pragma once

#include <filesystem>
#include <optional>

namespace norvessa::bootcfg {

/// Whether a file exists but not everybody may read it. TFTP answers anyone who asks, so it sends no such
/// file.
bool isPrivate(const std::filesystem::path& file);

/// The size of the file that TFTP sends for `path`, a suite path below `root`; nothing when it would send
/// none.
std::optional<uint64_t> servableSize(std::string_view root, std::string_view path);

}
