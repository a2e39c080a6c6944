// Keeping the paths that clients name inside a folder.
#include "bootcfg/server/confinement.h"

#include "platform/files.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::bootcfg {
namespace {

namespace fs = std::filesystem;

/// Without symbolic links; empty when the path leads nowhere.
fs::path resolve(std::string_view path) {
    std::error_code error;
    const fs::path host = hostPath(path);
    return host.empty() ? host : fs::weakly_canonical(host, error);
}

bool climbs(std::string_view path) {
    return std::ranges::count(splitWords(path, "/\\:"), "..") > 0;
}

}

bool isFullPath(std::string_view path) {
    return path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
}

std::optional<fs::path> resolveBelow(std::string_view folder, std::string_view path) {
    // The folder is the operator's, so it may climb.
    if (climbs(path.substr(path.starts_with(folder) ? folder.size() : 0)))
        return std::nullopt;
    const fs::path root = resolve(folder), file = resolve(path);
    if (root.empty() || !file.native().starts_with((root / "").native()) ||
        isReplacementTemporary(file.filename().native()))
        return std::nullopt;
    std::error_code ignored;
    const fs::file_type type = fs::symlink_status(file, ignored).type();
    return type == fs::file_type::regular || type == fs::file_type::not_found ? std::optional(file)
                                                                              : std::nullopt;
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
