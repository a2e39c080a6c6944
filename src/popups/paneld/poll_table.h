// PANELD's slots: what is polled, when, and who hears of the answer.
#pragma once

#include "platform/memory.h"
#include "shared/popup_server.h"
#include "shared/request_block.h"

namespace norvessa::paneld {

/// What the description database now says about a device.
struct Description {
    tagNETADDR address;
    uint16_t timeoutSeconds = 0;
    std::string readCommunity;
    std::string writeCommunity;
};

/// The calls that name a slot by its key answer its number (from 1), or 0. A library may call any of them
/// from its callbacks.
class PollTable {
public:
    explicit PollTable(HWND replyWindow) : replyWindow_(replyWindow) {}

    int add(uint16_t key, const tagADDPOPUP& poll);
    int set(uint16_t key, const tagSETMIB& poll);
    int remove(uint16_t key);
    int change(uint16_t key, uint16_t selector, uint16_t value);
    int submit(uint16_t key);
    /// Answers how many slots the popup has.
    int synchronise(uint16_t popupId);

    void sendPass();
    void watchdogPass();
    void takeReply(GlobalBlock reply);
    void describe(const Description& device, WPARAM kind, uint32_t record);

private:
    enum class State { Free, Due, InFlight, Idle, Held };

    struct Slot {
        HINSTANCE library = 0;
        uint16_t key = 0;
        GlobalBlock request{};
        GlobalBlock pending{}; ///< Replaces the request once the reply in flight has come.
        int16_t interval = 0;
        tagNETADDR device;
        HGLOBAL serviceTemplate = 0;
        int kind = 0;
        uint8_t sequence = 0;
        State state = State::Free;
        Millis watchdog{};
        Millis lastTime{};

        void setUp(HINSTANCE owner, uint16_t popupKey, GlobalBlock block, int16_t seconds);
        void replaceRequest(GlobalBlock block) { setUp(library, key, std::move(block), interval); }
        void enter(State next);
        void report(PollStatus status);
        void deliver(std::string_view service, const GlobalBlock& reply) const;
    };

    int numberOf(const Slot& slot) const { return static_cast<int>(&slot - slots_.data()) + 1; }
    Slot* find(uint16_t key);
    Slot* take(uint16_t key, const tagSETMIB& poll, int16_t interval);
    /// A `sequence` of 0 means the slot's next one.
    bool send(Slot& slot, uint8_t sequence = 0);
    static void finishPoll(Slot& slot);

    HWND replyWindow_;
    std::array<Slot, 256> slots_;
};

}
