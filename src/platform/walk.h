// Reaching a file name by name, so that what another user renames or links on the way cannot lead elsewhere.
#pragma once

#include "platform/descriptor.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace norvessa::inline platform {

/// A folder held open, and a name in it that need not exist yet. Whatever is made, opened or renamed there
/// goes through the folder's descriptor, so the folder that was reached is the one that is used.
struct Placement {
    Descriptor folder;
    std::string name; ///< "." when the path names the folder itself.
};

/// Whether another user may have planted `entry` in `folder`: others may write in the folder, and the entry
/// is neither ours nor the folder owner's.
bool mayBeAnothers(const struct stat& folder, const struct stat& entry);

/// Where a host path leads. A link on the way, and in the last name with `followLast`, is followed unless
/// another user may have planted it (`mayBeAnothers`); then nothing, with errno EACCES.
std::optional<Placement> placeOnHost(const std::filesystem::path& path, bool followLast = true);

/// The folder that a host path names, reached as `placeOnHost` reaches it, held open for walks below it.
Descriptor openHostFolder(const std::filesystem::path& path);

/// Where `relative` leads from the folder `root`, whose host path is `rootPath` without links: neither ".."
/// nor a link ever leads above it, and a link to a host path leads on only where that path lies below
/// `rootPath`. Links are followed whoever made them, as everything they can reach lies below the folder.
std::optional<Placement> placeBelow(int root, const std::filesystem::path& rootPath,
                                    const std::filesystem::path& relative, bool followLast = true);

/// The host path of what a descriptor is open on.
std::filesystem::path pathOfDescriptor(int fd);

}
