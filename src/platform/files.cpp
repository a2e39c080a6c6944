// Paths and files.
#include "platform/files.h"

#include "platform/kernel.h"
#include "platform/text.h"

#include <climits>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>

namespace norvessa::inline platform {
namespace {

namespace fs = std::filesystem;

constexpr char endOfText = '\x1A';
/// A replacement lies beside its target as ".<target's name>.norvessa-new-" and its writer's six random
/// letters or digits: a name of the suite's own, so that an operator's file is not taken for one.
constexpr std::string_view temporaryMark = ".norvessa-new-";
constexpr std::string_view randomPart = "XXXXXX";
/// So much of the target's name as leaves room for the rest in the longest name that a folder takes.
constexpr size_t targetPartLength = NAME_MAX - 1 - temporaryMark.size() - randomPart.size();

mode_t modeFor(FileAccess access) {
    return access == FileAccess::Private ? 0600 : 0644;
}

bool hasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

fs::path matchEntry(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder / name, error)))
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            if (equalsNoCase(entry->path().filename().native(), name))
                return entry->path();
    return folder / name;
}

/// A free name for a replacement of `name` in the folder, made there for its owner alone to read and write.
std::pair<std::string, Descriptor> makeTemporary(int folder, std::string_view name) {
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random(std::random_device{}());
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string temporary = fmt::format(".{}{}", name.substr(0, targetPartLength), temporaryMark);
        for (size_t i = 0; i < randomPart.size(); ++i)
            temporary += letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(random)];
        Descriptor file(
            ::openat(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file || errno != EEXIST)
            return {std::move(temporary), std::move(file)};
    }
    return {std::string(), Descriptor()};
}

/// A file that may be written in place: a regular one that is ours, or one that nobody else can have
/// planted where it lies.
bool mayWriteInPlace(int folder, int file) {
    struct stat folderStatus, status;
    if (::fstat(folder, &folderStatus) != 0 || ::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const bool shared = (folderStatus.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (mayBeAnothers(folderStatus, status) || (shared && status.st_nlink > 1)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool writeAll(int fd, ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        bytes = bytes.subspan(std::max<ssize_t>(written, 0));
    }
    return true;
}

}

const fs::path& homeDirectory() {
    return kernel().home;
}

fs::path matchCase(fs::path base, std::string_view relative) {
    for (const std::string& name : splitWords(relative, "/\\"))
        if (name != ".")
            base = matchEntry(base, name);
    return base;
}

fs::path hostPath(std::string_view path) {
    if (path.empty() || path.find('\0') != path.npos)
        return {};
    if (hasDrive(path))
        return startsWithNoCase(path, "C:") ? matchCase(homeDirectory(), path.substr(2)) : fs::path();
    return matchCase(path[0] == '\\' ? homeDirectory() : path[0] == '/' ? "/" : currentDirectory(), path);
}

std::string suitePath(const fs::path& host) {
    std::string relative = host.lexically_normal().lexically_relative(homeDirectory().lexically_normal());
    if (relative.empty() || relative == ".." || relative.starts_with("../"))
        return host;
    std::ranges::replace(relative, '/', '\\');
    return inHome(relative == "." ? "" : relative);
}

std::string_view fileNameOf(std::string_view path) {
    path.remove_prefix(hasDrive(path) ? 2 : 0);
    return path.substr(path.find_last_of("/\\") + 1);
}

std::string inHomeIfBare(std::string_view path) {
    return !path.empty() && fileNameOf(path) == path ? inHome(path) : std::string(path);
}

fs::path currentDirectory() {
    return kernel().current->directory;
}

bool setCurrentDirectory(std::string_view path) {
    std::error_code error;
    const fs::path folder = hostPath(path);
    if (!fs::is_directory(folder, error))
        return false;
    kernel().current->directory = folder.lexically_normal();
    return true;
}

bool fileExists(std::string_view path) {
    std::error_code error;
    return fs::is_regular_file(hostPath(path), error);
}

std::optional<std::string> searchFile(std::string_view name) {
    if (fileExists(name))
        return suitePath(hostPath(name));
    if (fileNameOf(name) == name && fileExists(inHome(name)))
        return suitePath(hostPath(inHome(name)));
    return std::nullopt;
}

bool removeFile(std::string_view path) {
    // A link as the last name goes itself; one on the way is followed only as a write would follow it.
    const auto place = placeOnHost(hostPath(path), false);
    return place && ::unlinkat(place->folder.get(), place->name.c_str(), 0) == 0;
}

namespace {

std::optional<std::string> readOpenedFile(const Descriptor& file) {
    struct stat status;
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string content;
    char buffer[16384];
    for (ssize_t count; (count = ::read(file.get(), buffer, sizeof buffer)) != 0;
         content.append(buffer, count))
        if (count < 0)
            return std::nullopt;
    return content;
}

}

std::optional<std::string> readHostFile(const fs::path& path) {
    return readOpenedFile(Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)));
}

std::optional<std::string> readFileToReplace(std::string_view path) {
    return readHostFileToReplace(hostPath(path));
}

std::optional<std::string> readHostFileToReplace(const fs::path& path) {
    const auto place = placeOnHost(path);
    return place ? readOpenedFile(Descriptor(::openat(place->folder.get(), place->name.c_str(),
                                                      O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)))
                 : std::nullopt;
}

std::optional<std::string> readFile(std::string_view path) {
    return readHostFile(hostPath(path));
}

bool replaceHostFile(const fs::path& path, std::string_view content, FileAccess access) {
    FileReplacement file(path, access);
    return file.write(asBytes(content)) && file.commit();
}

bool replaceFile(std::string_view path, std::string_view content, FileAccess access) {
    return replaceHostFile(hostPath(path), content, access);
}

bool appendFile(std::string_view path, std::string_view content, FileAccess access) {
    const auto place = placeOnHost(hostPath(path));
    if (!place)
        return false;
    // Not through a link that took the name since, and without waiting for a pipe's reader.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const Descriptor file(::openat(place->folder.get(), place->name.c_str(), flags, modeFor(access)));
    return file && mayWriteInPlace(place->folder.get(), file.get()) && writeAll(file.get(), asBytes(content));
}

std::error_code makeFolders(const fs::path& folder, mode_t mode) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error))
        return {};
    if (const fs::path parent = folder.parent_path(); parent != folder)
        if ((error = makeFolders(parent, mode)))
            return error;
    if (::mkdir(folder.c_str(), mode) != 0)
        return errno == EEXIST ? std::error_code() : std::error_code(errno, std::generic_category());
    // What the umask took away, given back on the folder that was just made and no other.
    const Descriptor made(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (!made || ::fstat(made.get(), &status) != 0 || status.st_uid != ::geteuid() ||
        ::fchmod(made.get(), mode) != 0)
        return std::error_code(errno ? errno : EACCES, std::generic_category());
    return {};
}

std::string fromTextMode(std::string_view stored) {
    stored = stored.substr(0, stored.find(endOfText));
    std::string text;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored.substr(i, 2) != "\r\n")
            text += stored[i];
    return text;
}

std::string toTextMode(std::string_view text) {
    return fmt::format("{}", fmt::join(split(text, '\n'), "\r\n"));
}

std::optional<std::string> readTextFile(std::string_view path) {
    const auto stored = readFile(path);
    return stored ? std::optional(fromTextMode(*stored)) : std::nullopt;
}

FileReplacement::FileReplacement(const fs::path& target, FileAccess access, bool onlyNew)
    : onlyNew_(onlyNew) {
    auto place = placeOnHost(target);
    if (!place)
        return;
    target_ = std::move(*place);
    start(access);
}

FileReplacement::FileReplacement(Placement target, FileAccess access, bool onlyNew)
    : target_(std::move(target)), onlyNew_(onlyNew) {
    start(access);
}

void FileReplacement::start(FileAccess access) {
    const int folder = target_.folder.get();
    const char* const name = target_.name.c_str();
    struct stat old;
    const bool exists = ::fstatat(folder, name, &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (target_.name == "." || target_.name == ".." ||
        (exists && (!S_ISREG(old.st_mode) || ::faccessat(folder, name, W_OK, AT_SYMLINK_NOFOLLOW) != 0))) {
        errno = target_.name.starts_with('.') && target_.name.size() <= 2 ? EISDIR : EACCES;
        return;
    }
    auto [temporary, file] = makeTemporary(folder, target_.name);
    if (!file)
        return;
    // The lock tells a writer that is still at work from one that was killed; the kernel frees it.
    ::flock(file.get(), LOCK_EX | LOCK_NB);
    file_ = std::move(file);
    temporary_ = std::move(temporary);
    // The file held open, not its name, which others may take where they may write in the folder.
    temporaryPath_ = fmt::format("/proc/self/fd/{}", file_.get());
    const mode_t kept = exists && access != FileAccess::Private ? old.st_mode & 0777 : modeFor(access);
    mode_ = access == FileAccess::Served ? kept | S_IROTH : kept;
}

FileReplacement::~FileReplacement() {
    const int reason = errno;
    if (!temporary_.empty())
        ::unlinkat(target_.folder.get(), temporary_.c_str(), 0);
    errno = reason;
}

bool FileReplacement::write(ByteView bytes) {
    if (file_ && !writeAll(file_.get(), bytes))
        file_ = Descriptor();
    return ok();
}

bool FileReplacement::commit() {
    const Descriptor file = std::move(file_);
    if (!file || ::fdatasync(file.get()) != 0)
        return false;
    ::fchmod(file.get(), mode_); // Where the file system cannot, it stays private, which is safe.
    const int folder = target_.folder.get();
    struct stat made, named;
    if (::fstat(file.get(), &made) != 0 ||
        ::fstatat(folder, temporary_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != made.st_dev || named.st_ino != made.st_ino) {
        errno = EACCES; // Something else took the new file's name; it is not put in the target's place.
        return false;
    }
    if (::renameat2(folder, temporary_.c_str(), folder, target_.name.c_str(),
                    onlyNew_ ? RENAME_NOREPLACE : 0) != 0)
        return false;
    temporary_.clear();
    return true;
}

bool isReplacementTemporary(std::string_view fileName) {
    const size_t mark = fileName.rfind(temporaryMark);
    const std::string_view random = fileName.substr(mark == fileName.npos ? 0 : mark + temporaryMark.size());
    return fileName.starts_with('.') && mark != fileName.npos && mark > 1 &&
           random.size() == randomPart.size() &&
           std::ranges::all_of(random, [](char c) { return std::isalnum(uint8_t(c)); });
}

namespace {

/// Removes a replacement whose writer has gone, as its writer left it: a regular file of this user, for
/// nobody else to read, under this name alone, that nobody holds locked. An operator's file of a similar name
/// is not, nor a link of either kind, nor a file that took the name after it was locked here, nor anything in
/// a folder that took the place of the one that was searched.
void removeIfLeftover(const fs::path& path) {
    const auto place = placeOnHost(path, false);
    struct stat status {};
    const auto asLeft = [&] {
        return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0600 &&
               status.st_nlink == 1;
    };
    if (!place)
        return;
    const int folder = place->folder.get();
    const char* const name = place->name.c_str();
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !asLeft())
        return;
    const Descriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file || ::fstat(file.get(), &status) != 0 || !asLeft() ||
        ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == status.st_dev &&
        named.st_ino == status.st_ino)
        ::unlinkat(folder, name, 0);
}

}

void removeReplacementLeftovers(const fs::path& folder) {
    std::error_code error;
    for (fs::recursive_directory_iterator at(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && at != end; at.increment(error))
        if (isReplacementTemporary(at->path().filename().native()))
            removeIfLeftover(at->path());
}

}
