// Changing a file that other programs change too: read, change and replace under one lock.
#pragma once

#include "platform/descriptor.h"
#include "platform/files.h"

#include <functional>
#include <utility>

namespace norvessa::inline platform {

/// The lock that every change of a file in one folder holds from its read to its rename, so that two
/// programs that change a file at once each start from the other's result. It is taken on the folder, which
/// stays while the files in it are replaced. The process that holds it may take it again, so a change within
/// a change does not wait for itself; tasks do not exclude each other through it, and a holder must not wait
/// for a message, a socket or a dialog (none of the changes that take it does).
class UpdateLock {
public:
    /// Waits for the lock of the folder that holds `file`, or the file a link names.
    explicit UpdateLock(const std::filesystem::path& file);
    /// Waits for the lock of a folder that is held open already.
    explicit UpdateLock(const Descriptor& folder);
    UpdateLock(UpdateLock&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    UpdateLock& operator=(UpdateLock&&) = delete;
    ~UpdateLock();

    /// False when the folder could not be locked; errno then says why.
    [[nodiscard]] bool ok() const { return held_ != nullptr; }

    struct Held;

private:
    void take(int folder);

    Held* held_ = nullptr;
};

/// The file's bytes as they are now, or nullopt for a missing file; the new bytes, or nullopt to leave it.
using FileChange = std::function<std::optional<std::string>(const std::optional<std::string>& stored)>;

/// Reads the file, hands it to `change` and replaces it with the result, holding the folder's lock
/// throughout. False when the lock, the read of a file that is there or the write fails, or `change` gives
/// nullopt; the file is then as it was.
[[nodiscard]] bool updateHostFile(const std::filesystem::path& path, const FileChange& change,
                                  FileAccess access = FileAccess::Shared);
[[nodiscard]] bool updateFile(std::string_view path, const FileChange& change,
                              FileAccess access = FileAccess::Shared);

}
