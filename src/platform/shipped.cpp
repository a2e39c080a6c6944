// Looking up shipped files, and filling a home with the defaults.
#include "platform/shipped.h"

#include "platform/files.h"
#include "platform/text.h"

namespace norvessa::inline platform {

namespace fs = std::filesystem;

std::string_view shippedFile(std::string_view name) {
    for (const ShippedFile& file : shippedFiles())
        if (equalsNoCase(file.name, name))
            return file.content;
    return "";
}

std::vector<ShippedFile> shippedFilesIn(std::string_view folder) {
    std::vector<ShippedFile> files;
    for (const ShippedFile& file : shippedFiles())
        if (file.name.starts_with(folder))
            files.push_back(file);
    return files;
}

std::error_code prepareHome(const fs::path& home) {
    constexpr std::string_view defaults = "home/";
    std::error_code error = makeFolders(home.parent_path());
    if (!error)
        error = makeFolders(home, 0700);
    if (!error)
        fs::permissions(home, fs::perms::owner_all, error);
    for (const ShippedFile& file : shippedFilesIn(defaults)) {
        const fs::path path = matchCase(home, file.name.substr(defaults.size()));
        if (error || fs::exists(path, error))
            continue;
        error = makeFolders(path.parent_path());
        // Settings files may come to hold communities.
        const bool settings = equalsNoCase(path.extension().string(), ".ini");
        if (error)
            continue;
        // Another program that starts at the same time may make it first, and even save in it at once.
        FileReplacement made(path, settings ? FileAccess::Private : FileAccess::Shared, true);
        if (!(made.write(asBytes(file.content)) && made.commit()) && errno != EEXIST)
            error.assign(errno, std::generic_category());
    }
    return error;
}

}
