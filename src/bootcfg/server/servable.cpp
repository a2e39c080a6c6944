// Which files TFTP sends.
#include "bootcfg/server/servable.h"

#include "bootcfg/server/confinement.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace norvessa::bootcfg {

// Finds out whether a name below the served root leads to a file that may go out, and how large
// that file is. servableSize resolves the name, opens the result with openToSend and puts its
// further questions to the open descriptor, not to the path.
Descriptor openToSend(const Placement& place) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the type check then
    // refuses it.
    Descriptor opened(place.folder ? ::openat(place.folder.get(), place.name.c_str(),
                                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)
                                   : -1);
    struct stat status;
    // Only a regular file is sent, even one that took the name after it was looked at.
    return opened && ::fstat(opened.get(), &status) == 0 && S_ISREG(status.st_mode) ? std::move(opened)
                                                                                    : Descriptor();
}

bool isPrivate(const Descriptor& file) {
    struct stat status;
    // Mode 0640 lacks the read bit for others and counts as private, 0644 does not.
    return ::fstat(file.get(), &status) == 0 && (status.st_mode & S_IROTH) == 0;
}

std::optional<uint64_t> servableSize(std::string_view root, std::string_view name) {
    const auto place = resolveBelow(root, pathOfName(name, root, {root}));
    const Descriptor file = place ? openToSend(*place) : Descriptor();
    struct stat status;
    if (!file || isPrivate(file) || ::fstat(file.get(), &status) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

}
