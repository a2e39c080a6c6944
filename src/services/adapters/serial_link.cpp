// OOBLINE: SNMP messages as SLIP frames (RFC 1055) on a serial line that all tasks share.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "platform/text.h"
#include "services/adapters/adapters.h"
#include "services/snmp/codec.h"

#include <fcntl.h>
#include <map>
#include <set>
#include <termios.h>

namespace norvessa::inline services {
namespace {

// Frames outgoing messages into one byte queue and reassembles incoming frames byte by byte.
// Sending queues a whole frame and then moves what the line will take; the descriptor's watch
// calls the same transfer later for the rest and for input. A completed frame is decoded for its
// request-id, which askers maps to the window that gets the frame. The translator's entry points
// work on this one link through desktopState, so request-ids from different tasks meet in the same
// map.
enum Slip : uint8_t { End = 0xC0, Escape = 0xDB, EscapedEnd = 0xDC, EscapedEscape = 0xDD };
constexpr size_t longestFrame = 4096;
constexpr size_t longestBacklog = 64 << 10;
constexpr std::pair<int, speed_t> speeds[] = {{1200, B1200},   {2400, B2400},    {4800, B4800},
                                              {9600, B9600},   {19200, B19200},  {38400, B38400},
                                              {57600, B57600}, {115200, B115200}};

// Gives an empty descriptor if the device does not open, the speed is not in the table or the
// terminal settings fail. The line is non-blocking, which transfer depends on: its loops end when
// a read or write would have to wait.
Descriptor openLine(const std::string& device, int baud) {
    Descriptor line(::open(hostPath(device).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const auto speed = std::ranges::find(speeds, baud, &std::pair<int, speed_t>::first);
    termios mode;
    if (!line || speed == std::end(speeds) || ::tcgetattr(line.get(), &mode) != 0)
        return Descriptor();
    ::cfmakeraw(&mode);
    // CLOCAL ignores the modem control lines, so a cable without carrier detect still works; CREAD
    // enables the receiver.
    mode.c_cflag |= CLOCAL | CREAD;
    ::cfsetspeed(&mode, speed->second);
    return ::tcsetattr(line.get(), TCSANOW, &mode) == 0 ? std::move(line) : Descriptor();
}

class SerialLink {
public:
    void open() {
        const IniFile ini(coreIni);
        const std::string device = ini.text("OOBLINE", "Device");
        if (device.empty())
            return;
        // Words that are not addresses are skipped. The targets are filled before the line is
        // opened, so they count as out of band even if the line cannot be used, and sending to
        // them then fails.
        for (const std::string& word : splitWords(ini.text("OOBLINE", "Targets"), ", "))
            if (const auto address = tagNETADDR::parse(word))
                targets.insert(*address);
        line_ = openLine(device, ini.number("OOBLINE", "Speed", 9600));
        if (line_)
            watch_.emplace(
                line_.get(), [this] { transfer(); }, true);
        else
            printError("OOBLINE: cannot use the serial line " + device + "\n");
    }

    void close() {
        // The watch goes first, because it refers to the descriptor that the next line closes.
        watch_.reset();
        line_ = Descriptor();
        targets.clear();
        askers.clear();
        unsent_.clear();
    }

    // True means that the frame is queued, not that it has left. The backlog is tested before the
    // frame is added, so it may pass 64 KiB by one frame, and no frame is queued in part.
    bool send(ByteView packet) {
        if (!line_ || unsent_.size() > longestBacklog)
            return false;
        // The leading End closes whatever line noise the receiver has gathered, so that it does
        // not become part of this frame.
        unsent_.push_back(End);
        for (const uint8_t byte : packet) {
            // A data byte C0 goes out as DB DC, and DB as DB DD, so C0 on the line can only mean
            // the end of a frame. The data 01 C0 02 becomes C0 01 DB DC 02 C0.
            if (byte == End || byte == Escape)
                unsent_.push_back(Escape);
            unsent_.push_back(byte == End      ? uint8_t{EscapedEnd}
                              : byte == Escape ? uint8_t{EscapedEscape}
                                               : byte);
        }
        unsent_.push_back(End);
        transfer();
        return true;
    }

    std::set<tagNETADDR> targets;
    /// The translator window that waits for each request-id.
    std::map<uint32_t, HWND> askers;

private:
    void transfer() {
        ssize_t count;
        // A write may take part of the queue; what it took is erased and the rest stays in order
        // for the next call.
        while (!unsent_.empty() && (count = ::write(line_.get(), unsent_.data(), unsent_.size())) > 0)
            unsent_.erase(unsent_.begin(), unsent_.begin() + count);
        for (uint8_t buffer[512]; (count = ::read(line_.get(), buffer, sizeof buffer)) > 0;)
            std::for_each(buffer, buffer + count, [this](uint8_t byte) { take(byte); });
    }

    void take(uint8_t byte) {
        // Remembers whether this byte is an Escape and fetches whether the last one was. The flag
        // lives in the object because a pair may be split between two reads. For DB DC, the first
        // byte stores nothing and the second stores C0.
        const bool escaped = std::exchange(escaped_, byte == Escape);
        if (byte == End)
            deliver(std::exchange(frame_, {}));
        else if (byte != Escape && frame_.size() < longestFrame)
            frame_.push_back(!escaped ? byte : byte == EscapedEnd ? uint8_t{End} : uint8_t{Escape});
    }

    // The extract removes the asker along with the lookup, so a second answer with the same
    // request-id finds no window and is dropped.
    void deliver(const Bytes& frame) {
        if (const auto message = decodeSnmp(frame))
            if (const auto asker = askers.extract(static_cast<uint32_t>(message->requestId)))
                postBlock(asker.mapped(), WM_XLTR_PKT_BLOCK, frame.size(),
                          GlobalBlock::copyOf(frame).release());
    }

    Descriptor line_;
    std::optional<DescriptorWatch> watch_;
    Bytes unsent_;
    Bytes frame_;
    bool escaped_ = false;
};

SerialLink& link() {
    return desktopState<SerialLink>();
}

bool bIsOutOfBand(const tagNETADDR& target) {
    return link().targets.contains(target);
}

int async_writeto(HWND window, uint32_t requestId, ByteView packet) {
    if (!link().send(packet))
        return -1;
    // Recorded once the frame is queued, so a refused send leaves no entry behind. A request-id
    // used again replaces the earlier window.
    link().askers[requestId] = window;
    return 0;
}

// The frame may already be on the line, so the request is not recalled; its answer will merely
// find no asker.
void vCancelAsyncSendReq(HWND, uint32_t requestId) {
    link().askers.erase(requestId);
}

}

void registerOutOfBandAdapter() {
    registerModule({"OOBLINE",
                    {{"bIsOutOfBand", &bIsOutOfBand},
                     {"async_writeto", &async_writeto},
                     {"vCancelAsyncSendReq", &vCancelAsyncSendReq}},
                    [] { link().open(); },
                    [] { link().close(); }});
}

}
