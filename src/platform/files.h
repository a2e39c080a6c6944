// Paths and files.
//
// A suite path takes either separator and matches without regard to case. "C:\" and a leading backslash
// mean the home; a leading slash means the host's root; anything else is relative to the task's directory.
#pragma once

#include "platform/bytes.h"
#include "platform/descriptor.h"
#include "platform/walk.h"

#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace norvessa::inline platform {

/// The suite directory, which is also the Windows directory, as a suite path.
constexpr std::string_view homeDrive = "C:\\";
/// "C:\<name>".
inline std::string inHome(std::string_view name) {
    return std::string(homeDrive).append(name);
}
const std::filesystem::path& homeDirectory();

/// The host path that a suite path names; the file need not exist. Empty for an empty path or another drive.
std::filesystem::path hostPath(std::string_view path);
/// The reverse: "C:\..." for what lies in the home, else the host path.
std::string suitePath(const std::filesystem::path& host);
/// `base` followed by each component of `relative`, in the case of the entry that exists.
std::filesystem::path matchCase(std::filesystem::path base, std::string_view relative);
/// What follows the last separator or the drive.
std::string_view fileNameOf(std::string_view path);
/// A path that a caller gives, where a bare file name means that file in the home.
std::string inHomeIfBare(std::string_view path);

std::filesystem::path currentDirectory();
bool setCurrentDirectory(std::string_view path);

/// Whether a regular file is there.
bool fileExists(std::string_view path);
/// Looks for a bare name in the task's directory, then in the home; any other path where it points.
std::optional<std::string> searchFile(std::string_view name);
/// Removes a file, or a link itself, reached as replaceFile reaches it.
bool removeFile(std::string_view path);

/// Who may read a new file. A file that is replaced keeps its mode, unless Private is asked for; Served
/// adds read for others to what it keeps.
enum class FileAccess { Shared, Private, Served };

/// Makes a folder and those above it that are missing, each with `mode` whatever the umask.
std::error_code makeFolders(const std::filesystem::path& folder, mode_t mode = 0755);

std::optional<std::string> readFile(std::string_view path);
/// Writes a new file and renames it over the old one, so that a crash or a failure leaves the old whole.
/// Neither this nor appendFile writes through a link that another user may have planted (`placeOnHost`), nor
/// appends to a file of another user's, or one with other names, in a folder that others may write in.
[[nodiscard]] bool replaceFile(std::string_view path, std::string_view content,
                               FileAccess access = FileAccess::Shared);
/// Opens or creates, appends and closes.
bool appendFile(std::string_view path, std::string_view content, FileAccess access = FileAccess::Shared);

std::optional<std::string> readHostFile(const std::filesystem::path& path);
/// What replaceFile on the same path would replace, reached the same way: nothing through a link that it
/// would not write through, so that what is read cannot come from a file of ours that another user linked.
std::optional<std::string> readFileToReplace(std::string_view path);
std::optional<std::string> readHostFileToReplace(const std::filesystem::path& path);
[[nodiscard]] bool replaceHostFile(const std::filesystem::path& path, std::string_view content,
                                   FileAccess access = FileAccess::Shared);

/// Text mode: line ends are CR LF in the file and LF in the program. Reading accepts both and stops at
/// Ctrl-Z.
std::string fromTextMode(std::string_view stored);
std::string toTextMode(std::string_view text);
std::optional<std::string> readTextFile(std::string_view path);

/// Replaces a file piece by piece. The old file stays untouched unless commit succeeds.
/// The new file lies beside its target under a temporary name of the target's, readable by its owner alone
/// until it takes the target's place, and locked while it is written. A link as the target is written
/// through, working or dangling, where `placeOnHost` follows it.
class FileReplacement {
public:
    /// With `onlyNew`, commit fails when anything has taken the target's name meanwhile.
    explicit FileReplacement(const std::filesystem::path& target, FileAccess access = FileAccess::Shared,
                             bool onlyNew = false);
    /// In a folder that was reached already.
    FileReplacement(Placement target, FileAccess access = FileAccess::Shared, bool onlyNew = false);
    FileReplacement(const FileReplacement&) = delete;
    ~FileReplacement();

    /// False once anything has failed; errno then says why.
    [[nodiscard]] bool ok() const { return static_cast<bool>(file_); }
    bool write(ByteView bytes);
    [[nodiscard]] bool commit();
    /// The new file's path, for a writer that can only be given a name; it leads to the file held open, until
    /// commit. Empty when it could not be made.
    const std::string& temporaryPath() const { return temporaryPath_; }

private:
    void start(FileAccess access);

    Placement target_;
    std::string temporary_; ///< Its name in the folder.
    std::string temporaryPath_;
    mode_t mode_ = 0;
    bool onlyNew_ = false;
    Descriptor file_;
};

/// Whether a file name has the form of a replacement's that has not taken its place yet, or never will: its
/// writer was killed.
bool isReplacementTemporary(std::string_view fileName);
/// Removes what writers of this user that were killed left in the folder and below it, and nothing else.
void removeReplacementLeftovers(const std::filesystem::path& folder);

}
