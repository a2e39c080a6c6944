// The packet exchange of one TFTP transfer (RFC 1350): sending, waiting and retransmitting.
#pragma once

#include "bootcfg/server/server.h"

namespace norvessa::bootcfg {

enum class Opcode : uint16_t { Read = 1, Write, Data, Ack, Error };

enum TftpError : uint16_t {
    NotDefined,
    FileMissing,
    AccessViolation,
    DiskError,
    IllegalOperation,
    UnknownTransfer,
    CannotReplace
};

class Connection {
public:
    Connection(Server& server, UdpSocket& socket, Endpoint peer)
        : server_(server), socket_(socket), peer_(peer) {}

    /// Sends the next block and waits for its acknowledgement.
    [[nodiscard]] bool cn_wrt(ByteView block);
    /// Acknowledges the last block received; at first, the request.
    bool cn_ack();
    /// Waits for the next block, which stays valid until the next wait.
    std::optional<ByteView> cn_rcv();
    void cn_err(TftpError code, std::string_view text) { cn_err(peer_, code, text); }

private:
    /// What a wait comes to. A long time-out ends it when the retransmissions have run out, a packet could
    /// not be sent again, or too many strangers have come; the client then hears "timeout on receive".
    enum Verdict { Expected, KeepWaiting, Failed, LongTimeout };

    void cn_err(Endpoint to, TftpError code, std::string_view text);
    bool sendNew(Opcode opcode, ByteView data);
    bool cn_send();
    bool cn_retrans();
    bool cn_wait(Opcode opcode);
    Verdict awaitPacket(Opcode opcode);
    Verdict turnAway(Endpoint stranger);
    Verdict judge(Opcode expected);
    Verdict judgeBlock(Opcode expected, uint16_t number);
    enum class BlockPlace { Awaited, Previous, Older, Ahead };
    BlockPlace placeOf(uint16_t number) const;

    Server& server_;
    ServerLog& log_ = server_.log;
    UdpSocket& socket_;
    const Endpoint peer_;
    uint64_t block_ = 0; ///< The block being sent or awaited. Packets carry its low 16 bits.
    Bytes lastSent_;
    Bytes received_;
    Millis interval_{};
    Millis timeoutAt_{};
    int retransmissions_ = 0;
    int strangers_ = 0;
    uint32_t packets_ = 0;
};

}
