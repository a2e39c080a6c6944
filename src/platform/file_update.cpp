// Changing a file that other programs change too.
#include "platform/file_update.h"

#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>

namespace norvessa::inline platform {
namespace {

namespace fs = std::filesystem;

/// A folder by its device and inode, so that two paths of one folder share one lock.
using FolderId = std::pair<dev_t, ino_t>;

}

/// A lock on a folder, with the number of holders in this process: flock on a second descriptor of the same
/// folder would wait for the first, here, for ever.
struct UpdateLock::Held {
    Descriptor folder;
    FolderId id;
    int holders = 0;
};

namespace {

std::map<FolderId, UpdateLock::Held>& heldLocks() {
    static std::map<FolderId, UpdateLock::Held> locks;
    return locks;
}

}

UpdateLock::UpdateLock(const fs::path& file) {
    // The folder that the replacement is made in, reached as the replacement reaches it.
    std::error_code error;
    if (const auto place = placeOnHost(fs::absolute(file, error)))
        take(place->folder.get());
}

UpdateLock::UpdateLock(const Descriptor& folder) {
    take(folder.get());
}

void UpdateLock::take(int held) {
    // A description of its own: closing it must release the lock and nothing else.
    Descriptor folder(::openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (!folder || ::fstat(folder.get(), &status) != 0)
        return;
    const FolderId id{status.st_dev, status.st_ino};
    auto& locks = heldLocks();
    if (const auto known = locks.find(id); known != locks.end()) {
        held_ = &known->second;
        ++held_->holders;
        return;
    }
    while (::flock(folder.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return;
    held_ = &locks[id];
    *held_ = Held{std::move(folder), id, 1};
}

UpdateLock::~UpdateLock() {
    if (held_ && --held_->holders == 0)
        heldLocks().erase(held_->id); // Closing the descriptor releases the lock.
}

bool updateHostFile(const fs::path& path, const FileChange& change, FileAccess access) {
    const UpdateLock lock(path);
    if (!lock.ok())
        return false;
    // Not through a link that the write would refuse.
    auto stored = readHostFileToReplace(path);
    std::error_code error;
    if (!stored && fs::exists(path, error)) // Made meanwhile by a writer that takes no lock, as a start does.
        stored = readHostFileToReplace(path);
    if (!stored && fs::exists(path, error))
        return false; // What cannot be read would be wiped out.
    const auto changed = change(stored);
    return changed && replaceHostFile(path, *changed, access);
}

bool updateFile(std::string_view path, const FileChange& change, FileAccess access) {
    return updateHostFile(hostPath(path), change, access);
}

}
