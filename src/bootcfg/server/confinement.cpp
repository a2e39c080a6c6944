// Keeping the paths that clients name inside a folder.
#include "bootcfg/server/confinement.h"

#include "platform/files.h"
#include "platform/text.h"

#include <fcntl.h>
#include <fmt/format.h>

namespace norvessa::bootcfg {
namespace {

namespace fs = std::filesystem;

bool isBelow(const fs::path& relative) {
    return !relative.empty() && *relative.begin() != "..";
}

/// The part of `file` below `root`: as written, or else as their links lead now. Which names the walk takes
/// is all that this chooses, so a link that changes meanwhile can only make the walk fail.
std::optional<fs::path> partBelow(const fs::path& root, const fs::path& rootPath, const fs::path& file) {
    const fs::path folder = (root.lexically_normal() / "").parent_path();
    if (fs::path written = file.lexically_normal().lexically_relative(folder); isBelow(written))
        return written;
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(file, error).lexically_relative(rootPath);
    return !error && isBelow(resolved) ? std::optional(resolved) : std::nullopt;
}

bool climbs(std::string_view path) {
    return std::ranges::count(splitWords(path, "/\\:"), "..") > 0;
}

}

bool isFullPath(std::string_view path) {
    return path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
}

std::optional<Placement> resolveBelow(std::string_view folder, std::string_view path) {
    // The folder is the operator's, so it may climb, and links may lead to it, but not one that another user
    // may have planted.
    if (climbs(path.substr(path.starts_with(folder) ? folder.size() : 0)))
        return std::nullopt;
    const fs::path root = hostPath(folder), file = hostPath(path);
    const Descriptor opened = openHostFolder(root);
    const fs::path rootPath = opened ? pathOfDescriptor(opened.get()) : fs::path();
    const auto part = rootPath.empty() || file.empty() ? std::nullopt : partBelow(root, rootPath, file);
    auto place = part ? placeBelow(opened.get(), rootPath, *part) : std::nullopt;
    if (!place && part && (errno == ENOENT || errno == ENOTDIR))
        return Placement{Descriptor(), part->filename()}; // Below the folder, but nothing can be made there.
    if (!place || isReplacementTemporary(place->name))
        return std::nullopt;
    struct stat status;
    if (::fstatat(place->folder.get(), place->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
            ? !S_ISREG(status.st_mode)
            : errno != ENOENT)
        return std::nullopt;
    return place;
}

bool namesItself(std::string_view name, std::initializer_list<std::string_view> hostRoots) {
    return isFullPath(name) ||
           (name.starts_with('/') && std::ranges::any_of(hostRoots, [&](std::string_view root) {
                return resolveBelow(root, name).has_value();
            }));
}

std::string pathOfName(std::string_view name, std::string_view folder,
                       std::initializer_list<std::string_view> hostRoots) {
    if (namesItself(name, hostRoots))
        return std::string(name);
    const bool separated = folder.ends_with('\\') || folder.ends_with('/');
    return fmt::format("{}{}{}", folder, separated ? "" : "\\", name);
}

}
