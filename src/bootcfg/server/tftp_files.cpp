// A file as the blocks of a TFTP transfer.
#include "bootcfg/server/tftp_files.h"

#include "platform/file_update.h"

namespace norvessa::bootcfg {
namespace {

constexpr uint8_t endOfText = 0x1A;
constexpr size_t readAhead = 64 * tftpBlockSize;

}

std::optional<ByteView> BlockReader::next() {
    while (!ended_ && ready_.size() - taken_ < tftpBlockSize)
        if (!refill())
            return std::nullopt;
    const size_t size = std::min(ready_.size() - taken_, tftpBlockSize);
    return ByteView(ready_).subspan(std::exchange(taken_, taken_ + size), size);
}

bool BlockReader::refill() {
    ready_.erase(ready_.begin(), ready_.begin() + std::exchange(taken_, 0));
    uint8_t buffer[readAhead];
    const ssize_t count = ::read(file_.get(), buffer, sizeof buffer);
    if (count < 0)
        return errno == EINTR;
    ended_ = count == 0;
    if (mode_ == TransferMode::Binary)
        ready_.insert(ready_.end(), buffer, buffer + count);
    else
        encode(ByteView(buffer, count));
    return true;
}

/// A line end, with or without its CR, becomes CR LF; any other CR becomes CR NUL.
void BlockReader::encode(ByteView text) {
    for (const uint8_t byte : text) {
        ended_ = byte == endOfText;
        if (ended_)
            break;
        if (afterCr_ != (byte == '\n'))
            ready_.push_back(afterCr_ ? '\0' : '\r');
        ready_.push_back(byte);
        afterCr_ = byte == '\r';
    }
    if (ended_ && afterCr_)
        ready_.push_back('\0');
}

bool BlockWriter::write(ByteView block) {
    if (mode_ == TransferMode::Binary)
        return file_.write(block);
    Bytes text;
    for (const uint8_t byte : block) {
        if (byte == '\n' && !afterCr_)
            text.push_back('\r');
        if (byte == '\n' || !afterCr_) // Any other byte after a CR only says that the CR stands alone.
            text.push_back(byte);
        afterCr_ = byte == '\r' && !afterCr_;
    }
    return file_.write(text);
}

bool BlockWriter::finish() {
    const UpdateLock lock(folder_);
    return lock.ok() && file_.commit();
}

}
