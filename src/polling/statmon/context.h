// What STATMON's parts share: the settings, the trace, and the way out for requests and traps.
#pragma once

#include "platform/memory.h"
#include "shared/request_block.h"

namespace norvessa::polling {

/// The scheduler's steps, as messages to the POLL window. The last three carry a descriptor index.
enum StepMessage : MessageId { StepPoll = 0x8052, StepNmmCycle, StepNmmPoll, StepNoAnswerCheck, StepSweep };
/// To the PING window, with an echo request block.
constexpr MessageId WM_PING_REQUEST = WM_USER + 28;

constexpr uint16_t statusDataSize = 80;
/// The first two cycles after a change ask quickly.
constexpr int fastCycles = 2;
constexpr Millis fastTimeout = 2500ms;

struct Settings {
    Millis reloadPeriod;
    bool startReported; ///< New entries count as already reported.
    bool trace;
    bool manualReset;

    static Settings load();
};

class Trace {
public:
    explicit Trace(bool toFile);
    ~Trace();
    void operator()(std::string_view line) const;

private:
    bool toFile_;
};

struct PollRequest {
    uint16_t id;
    uint16_t service;
    uint16_t dataSize;
    tagNETADDR target;
    tagNETADDR communityOf; ///< Whose community and time-out apply.
    Millis timeout = 0ms;   ///< 0: that device's own.
    Bytes data = {};
};

class Context {
public:
    GlobalBlock build(const PollRequest& request) const;
    bool submit(const PollRequest& request) const;

    /// Takes a trap block, or 0 for one that could not be built.
    void sendTrap(HGLOBAL trap) const;
    /// Keeps a trap that the translator had no room for, until sendHeldTraps.
    void holdTrap(GlobalBlock trap) { heldTraps_.push_back(std::move(trap)); }
    void sendHeldTraps();

    const Settings settings = Settings::load();
    const Trace trace{settings.trace};
    HWND pollWindow = 0;
    HWND pingWindow = 0;

private:
    std::vector<GlobalBlock> heldTraps_;
};

/// A device's time-out as a request may carry it.
Millis boundedTimeout(uint16_t seconds, Millis least = 5s);

}
