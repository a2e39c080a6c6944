// Keeping the paths that clients name inside a folder.
#pragma once

#include "platform/walk.h"

#include <filesystem>
#include <optional>

namespace norvessa::bootcfg {

/// Whether the path starts with a drive or a backslash.
bool isFullPath(std::string_view path);

/// Where `path` leads, when that lies below `folder` and is a regular file or does not exist. Both are suite
/// paths. The way is taken in one walk from the folder's descriptor that never leaves it, so a link made or
/// moved meanwhile cannot lead out; the file is then opened or made through the placement alone. A link
/// below the folder that leads to a file below it is followed. Where a folder on the way is missing, the
/// placement's folder is not open, so nothing can be opened or made through it. The temporary file of an
/// unfinished upload is nobody's to name.
std::optional<Placement> resolveBelow(std::string_view folder, std::string_view path);

/// Whether a file name stands for itself: a full path, or a host path ("/...") that leads into one of
/// `hostRoots`. Many clients mean any other name, a host path elsewhere too, relative to their folder.
bool namesItself(std::string_view name, std::initializer_list<std::string_view> hostRoots);

/// The suite path of a file name: the name itself where it stands for itself, otherwise the name in
/// `folder`.
std::string pathOfName(std::string_view name, std::string_view folder,
                       std::initializer_list<std::string_view> hostRoots);

}
