// One TFTP request, from its check to its last block.
#pragma once

#include "bootcfg/server/tftp_connection.h"
#include "bootcfg/server/tftp_files.h"

namespace norvessa::bootcfg {

class Transfer {
public:
    /// A failure that the configuration programs want to hear of.
    struct Complaint {
        std::string_view message;
        std::string file;
    };

    Transfer(Server& server, UdpSocket& socket, Endpoint peer)
        : server_(server), socket_(socket), peer_(peer), connection_(server, socket, peer) {}

    /// Checks the request, and answers a bad one with an error.
    [[nodiscard]] bool cn_parse(ByteView request);
    void log_conn();
    /// Sends or receives the file.
    [[nodiscard]] bool run() { return reading_ ? TFTP_READ() : TFTP_WRITE(); }
    void print_stats(Millis duration);

    const std::optional<Complaint>& complaint() const { return complaint_; }

private:
    bool TFTP_READ();
    bool TFTP_WRITE();
    bool sendBlocks(BlockReader file);
    bool receiveBlocks(BlockWriter& file);
    /// Logs one text, sends the client the other, and gives false.
    bool fail(TftpError code, std::string_view logged, std::string_view sent, Verbosity level = Summary);

    Server& server_;
    ServerLog& log_ = server_.log;
    UdpSocket& socket_;
    const Endpoint peer_;
    Connection connection_;
    bool reading_ = true;
    TransferMode mode_ = TransferMode::Binary;
    std::string acfile_; ///< As the client names it.
    std::string path_;   ///< The same as a suite path.
    uint64_t xfer_size = 0;
    std::optional<Complaint> complaint_;
};

}
