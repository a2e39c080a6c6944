// Reaching a file name by name.
#include "platform/walk.h"

#include <climits>
#include <deque>
#include <fcntl.h>
#include <vector>

namespace norvessa::inline platform {
namespace {

namespace fs = std::filesystem;

constexpr int mostLinks = 40; ///< As many as the kernel follows in one path.

class Walk {
public:
    /// Below `root` when `confined`; on the whole host, from "/", with the owner rule for links otherwise.
    Walk(int root, fs::path rootPath, bool confined, bool followLast)
        : root_(root), rootPath_(std::move(rootPath)), confined_(confined), followLast_(followLast) {}

    std::optional<Placement> to(const fs::path& path) {
        push(path);
        while (!names_.empty()) {
            const std::string name = std::move(names_.front());
            names_.pop_front();
            if (name == "..") {
                if (folders_.empty() && confined_) {
                    refused(EXDEV);
                    return std::nullopt;
                }
                if (!folders_.empty()) // The parent that was passed through, not the one the folder has now.
                    folders_.pop_back();
                continue;
            }
            if (!step(name))
                return std::nullopt;
            if (done_)
                return place(name);
        }
        return place(".");
    }

private:
    int current() const { return folders_.empty() ? root_ : folders_.back().get(); }

    void push(const fs::path& path) {
        std::vector<std::string> names;
        for (const fs::path& part : path.relative_path())
            if (!part.empty() && part != ".")
                names.push_back(part);
        names_.insert(names_.begin(), names.begin(), names.end());
    }

    /// Into a folder, or along a link; `done_` when `name` is the last and stays.
    bool step(const std::string& name) {
        const bool last = names_.empty();
        struct stat entry;
        if (::fstatat(current(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            done_ = last && errno == ENOENT;
            return done_;
        }
        if (S_ISLNK(entry.st_mode) && (!last || followLast_))
            return follow(name);
        if (last)
            return done_ = true;
        Descriptor next(::openat(current(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return false; // Also when it became a link since it was looked at.
        folders_.push_back(std::move(next));
        return true;
    }

    bool follow(const std::string& name) {
        if (--linksLeft_ < 0)
            return refused(ELOOP);
        // The owner is judged, and the target read, on the one link held open: another may be renamed in its
        // place meanwhile where others may write.
        const Descriptor held(::openat(current(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat link, folder;
        if (!held || ::fstat(held.get(), &link) != 0 || !S_ISLNK(link.st_mode))
            return refused(ENOENT);
        if (!confined_ && (::fstat(current(), &folder) != 0 || mayBeAnothers(folder, link)))
            return refused(EACCES);
        char buffer[PATH_MAX];
        const ssize_t size = ::readlinkat(held.get(), "", buffer, sizeof buffer);
        if (size <= 0 || size == sizeof buffer)
            return refused(ENOENT);
        fs::path target(std::string(buffer, static_cast<size_t>(size)));
        if (target.is_absolute()) {
            if (confined_) {
                target = target.lexically_normal().lexically_relative(rootPath_);
                if (target.empty() || *target.begin() == "..")
                    return refused(EXDEV);
            }
            folders_.clear();
        }
        push(target);
        return true;
    }

    std::optional<Placement> place(const std::string& name) {
        Descriptor folder(folders_.empty() ? ::fcntl(root_, F_DUPFD_CLOEXEC, 0) : -1);
        if (!folders_.empty())
            folder = std::move(folders_.back());
        if (!folder)
            return std::nullopt;
        return Placement{std::move(folder), name};
    }

    static bool refused(int reason) {
        errno = reason;
        return false;
    }

    int root_;
    fs::path rootPath_;
    bool confined_, followLast_, done_ = false;
    std::vector<Descriptor> folders_; ///< Below the root, the way down to where the walk is.
    std::deque<std::string> names_;
    int linksLeft_ = mostLinks;
};

}

bool mayBeAnothers(const struct stat& folder, const struct stat& entry) {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && entry.st_uid != ::geteuid() &&
           entry.st_uid != folder.st_uid;
}

std::optional<Placement> placeOnHost(const fs::path& path, bool followLast) {
    const Descriptor top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top || !path.is_absolute()) {
        errno = ENOENT;
        return std::nullopt;
    }
    return Walk(top.get(), "/", false, followLast).to(path);
}

Descriptor openHostFolder(const fs::path& path) {
    const auto place = placeOnHost(path);
    return Descriptor(place ? ::openat(place->folder.get(), place->name.c_str(),
                                       O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                            : -1);
}

std::optional<Placement> placeBelow(int root, const fs::path& rootPath, const fs::path& relative,
                                    bool followLast) {
    if (relative.is_absolute()) {
        errno = EXDEV;
        return std::nullopt;
    }
    return Walk(root, rootPath, true, followLast).to(relative);
}

fs::path pathOfDescriptor(int fd) {
    std::error_code error;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
}

}
