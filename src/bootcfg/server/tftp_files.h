// A file as the blocks of a TFTP transfer, in either mode. On disk, text has CR LF line ends.
#pragma once

#include "platform/files.h"

namespace norvessa::bootcfg {

constexpr size_t tftpBlockSize = 512;

enum class TransferMode { Netascii, Binary };

class BlockReader {
public:
    BlockReader(Descriptor file, TransferMode mode) : file_(std::move(file)), mode_(mode) {}

    /// The next block, valid until the next call; a short one is the last. Nothing after a read error.
    std::optional<ByteView> next();

private:
    bool refill();
    void encode(ByteView text);

    Descriptor file_;
    TransferMode mode_;
    Bytes ready_;
    size_t taken_ = 0;
    bool afterCr_ = false;
    bool ended_ = false;
};

/// The target is replaced only by finish, under its folder's lock, so that a program that is changing the
/// file meanwhile does not replace the upload with what it read before. The blocks are written without it.
class BlockWriter {
public:
    BlockWriter(Placement target, TransferMode mode)
        : folder_(::dup(target.folder.get())), file_(std::move(target)), mode_(mode) {}

    [[nodiscard]] bool ok() const { return file_.ok(); }
    [[nodiscard]] bool write(ByteView block);
    [[nodiscard]] bool finish();

private:
    Descriptor folder_;
    FileReplacement file_;
    TransferMode mode_;
    bool afterCr_ = false;
};

}
