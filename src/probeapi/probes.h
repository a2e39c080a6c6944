// Talking to probes: one session for each, the extra binding that reads its clock, and its answers decoded.
#pragma once

#include "probeapi/entries.h"
#include "probeapi/sessions.h"
#include "probeapi/settings.h"

namespace norvessa::probeapi {

/// A failure's number is its diagnostic code.
enum class Status { Success = 0, TimedOut = 83, NoSuchName, TooBig, BadValue, OtherError, ReadOnly };

struct Answer {
    Status status = Status::Success;
    uint32_t timeStamp = 0;
    Entries entries; ///< After an error, names only.
    Ipv4 source = anyAddress;
};

class Probes {
public:
    Probes(const Settings& settings, Sessions& sessions) : settings_(settings), sessions_(sessions) {}

    /// Sends a GET or a GETNEXT, with one more name in front that fetches sysUpTime. Both give 0 on failure.
    RequestId ask(const tagPROBETARGET& target, PduType type, const Entries& names,
                  AnswersFrom senders = AnswersFrom::Peer);
    /// Sends a SET of columns of one row.
    RequestId write(const tagPROBETARGET& target, const Entries& columns, uint32_t row);

    Answer decode(const Session& session, const tagSNMPPDU& pdu) const;
    /// Lets answers that carry no sysUpTime get a time stamp too.
    void noteUpTime(const tagPROBETARGET& target, uint32_t hundredths);

private:
    Session* sessionFor(const tagPROBETARGET& target);
    uint32_t estimatedUpTime(const std::string& host) const;

    const Settings& settings_;
    Sessions& sessions_;
    std::unordered_map<std::string, Millis> bootTimes_;
};

/// The target's host; empty when the field holds no NUL.
std::string_view hostOf(const tagPROBETARGET& target);
void setHost(tagPROBETARGET& target, Ipv4 address);

}
