// Keeping the paths that clients name inside a folder.
#pragma once

#include <filesystem>
#include <optional>

namespace norvessa::bootcfg {

/// Whether the path starts with a drive or a backslash.
bool isFullPath(std::string_view path);

/// The host path that `path` resolves to, when that lies below `folder` and is a regular file or does not
/// exist. Both are suite paths.
std::optional<std::filesystem::path> resolveBelow(std::string_view folder, std::string_view path);

/// A client's file name as a suite path. A name that starts with "/" is a host path where that leads into
/// `folder`; otherwise it is relative to the folder, as many clients mean it.
std::string joinRequested(std::string_view folder, std::string_view name);

}
