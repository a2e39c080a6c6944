// Which files TFTP sends.
#include "bootcfg/server/servable.h"

#include "bootcfg/server/confinement.h"

namespace norvessa::bootcfg {

namespace fs = std::filesystem;

bool isPrivate(const fs::path& file) {
    std::error_code error;
    const fs::perms permissions = fs::status(file, error).permissions();
    return !error && (permissions & fs::perms::others_read) == fs::perms::none;
}

std::optional<uint64_t> servableSize(std::string_view root, std::string_view path) {
    const auto file = resolveBelow(root, path);
    std::error_code error;
    const uint64_t size = file ? fs::file_size(*file, error) : 0;
    return !file || error || isPrivate(*file) ? std::nullopt : std::optional(size);
}

}
