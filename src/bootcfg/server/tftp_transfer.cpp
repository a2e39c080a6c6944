// One TFTP request.
#include "bootcfg/server/tftp_transfer.h"

#include "bootcfg/server/confinement.h"
#include "bootcfg/server/servable.h"
#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace norvessa::bootcfg {
namespace {

namespace fs = std::filesystem;

constexpr size_t longestName = 79;
constexpr size_t longestFullPath = 127; ///< Whatever a BOOTP reply can name.

constexpr std::pair<std::string_view, TransferMode> modes[] = {{"netascii", TransferMode::Netascii},
                                                               {"image", TransferMode::Binary},
                                                               {"binary", TransferMode::Binary},
                                                               {"octet", TransferMode::Binary}};

bool fits(std::string_view name) {
    return name.size() <= (isFullPath(name) || name.starts_with('/') ? longestFullPath : longestName);
}

}

bool Transfer::cn_parse(ByteView request) {
    ByteReader packet(request);
    const Opcode opcode{packet.u16Be()};
    if (opcode != Opcode::Read && opcode != Opcode::Write) {
        const std::string line = fmt::format("Bad ICP opcode {} received", int(opcode));
        log_.cn_inform(line, Debug);
        return fail(IllegalOperation, line, "bad opcode received", Debug);
    }
    reading_ = opcode == Opcode::Read;
    acfile_ = packet.terminatedText();
    if (!packet.ok() || !fits(acfile_))
        return fail(IllegalOperation, "Bad file name specified", "bad file name specified", Debug);
    const std::string acmode = packet.terminatedText(); // Options may follow; none is granted.
    const auto mode =
        std::ranges::find_if(modes, [&](auto known) { return equalsNoCase(known.first, acmode); });
    if (mode == std::end(modes))
        return fail(IllegalOperation, fmt::format("Bad transfer mode {:.19} specified", escapeForLog(acmode)),
                    "bad transfer mode specified", Debug);
    mode_ = mode->second;
    path_ = pathOfName(acfile_, server_.szTftpRoot, {server_.szTftpRoot});
    return true;
}

void Transfer::log_conn() {
    if (!log_.bLogOK)
        return;
    log_.cn_inform(
        fmt::format("Host {} {} req for {}", formatIpv4(peer_.address), reading_ ? "read" : "write", acfile_),
        Informational);
    log_.cn_inform(fmt::format("Foreign socket {:o}, local socket {:o}", peer_.port, socket_.local().port),
                   Debug);
}

void Transfer::print_stats(Millis duration) {
    const uint64_t seconds = std::max<int64_t>(duration / 1s, 1);
    log_.cn_inform("Transfer successful", Debug);
    log_.cn_inform(
        fmt::format("{} bytes in {} seconds, {} baud", xfer_size, seconds, xfer_size * 8 / seconds),
        Informational);
    log_.cn_inform(fmt::format("{} {} {}", path_, reading_ ? "downloaded to" : "uploaded from",
                               formatIpv4(peer_.address)));
}

bool Transfer::TFTP_READ() {
    const auto file = resolveBelow(server_.szTftpRoot, path_);
    if (!file) {
        complaint_ = Complaint{"Illegal path used for requesting file", server_.szTftpRoot};
        return fail(FileMissing, complaint_->message, "illegal path used");
    }
    Descriptor opened = openToSend(*file);
    if (opened && isPrivate(opened))
        return fail(AccessViolation, path_ + " is not readable by world", "not readable by world",
                    Informational);
    log_.cn_inform("loading " + formatIpv4(peer_.address), Debug);
    log_.cn_inform(
        fmt::format("{} mode, file {}", mode_ == TransferMode::Binary ? "IMAGE" : "NETASCII", path_),
        Informational);
    if (!opened) {
        complaint_ = Complaint{"File not found", path_};
        return fail(FileMissing, "Can't open local file", "file not found");
    }
    return sendBlocks({std::move(opened), mode_});
}

bool Transfer::sendBlocks(BlockReader file) {
    while (const auto block = file.next()) {
        if (!connection_.cn_wrt(*block))
            return false;
        xfer_size += block->size();
        if (block->size() < tftpBlockSize)
            return true;
    }
    if (mode_ == TransferMode::Netascii && log_.debug > 0)
        log_.cn_inform("Error reading file");
    return fail(DiskError, "Read error on local file", "disk read error occurred");
}

bool Transfer::TFTP_WRITE() {
    auto target = resolveBelow(server_.szTftpRoot, path_);
    if (!target)
        return fail(AccessViolation, "Illegal path used for writing file", "illegal path used");
    struct stat old;
    const bool exists = ::fstatat(target->folder.get(), target->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    BlockWriter file(std::move(*target), mode_);
    if (exists) {
        if (!file.ok())
            return fail(CannotReplace, "error deleting local file", "error deleting local file");
        log_.cn_inform("Removing old file " + path_, Informational);
    }
    if (file.ok())
        return receiveBlocks(file);
    if (mode_ == TransferMode::Netascii)
        complaint_ = Complaint{"Unable to open file for write", path_};
    return fail(AccessViolation, complaint_ ? "Can't open local file" : "Unable to open local file",
                "unable to open file for write");
}

/// The last block is acknowledged only when the file is in place, so a client's success is a true one.
bool Transfer::receiveBlocks(BlockWriter& file) {
    for (bool last = false; !last;) {
        const auto block = connection_.cn_ack() ? connection_.cn_rcv() : std::nullopt;
        if (!block)
            return false;
        last = block->size() < tftpBlockSize;
        if (!file.write(*block) || (last && !file.finish()))
            return fail(DiskError, "Write error on local file", "disk write error occurred");
        xfer_size += block->size();
    }
    connection_.cn_ack();
    return true;
}

bool Transfer::fail(TftpError code, std::string_view logged, std::string_view sent, Verbosity level) {
    log_.cn_log(logged, code, level);
    connection_.cn_err(code, sent);
    return false;
}

}
