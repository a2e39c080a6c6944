// The table of representative NMMs, and the cycle that contacts each until it has a descriptor.
#pragma once

#include "polling/statmon/nmm_watcher.h"

namespace norvessa::polling {

class NmmRegistrar {
public:
    NmmRegistrar(Context& context, NmmWatcher& watcher) : context_(context), watcher_(watcher) {}

    /// Brings the table in line with the database's list.
    void apply(std::span<const tagREPNMMREC> rows);
    size_t size() const { return table_.size(); }
    std::optional<uint8_t> descriptorOf(const tagNETADDR& address) const;

    void tick();
    void cycle();
    static bool isFirstContact(const tagHPD& header);
    static bool isRegistration(const tagHPD& header);
    void onFirstContact(const tagHPD& header, ByteView data);
    void onRegistration(const TopologyAnswer& answer);

private:
    /// The first three count the topology requests of a pass.
    enum class State { ToContact, AskedOnce, AskedTwice, Refused, Registered };
    struct tagREPNMMENTRY {
        tagNETADDR address;
        bool addedLater;
        State state = State::ToContact;
        uint8_t descriptor = 0;
        bool identityAsked = false;
        MediaKind media = MediaNone;
        uint16_t deviceType = unknownDeviceType;
        uint16_t lastRequestId = 0;
    };

    bool bRegisterInRepNMMTable(std::span<const tagREPNMMREC> rows);
    bool insert(const tagNETADDR& address);
    void add(const tagREPNMMREC& row);
    void remove(const tagNETADDR& address);
    void startOver();
    bool beginPass();
    void contact(tagREPNMMENTRY& entry);
    tagREPNMMENTRY* answeredEntry(size_t position, const tagHPD& header);

    Context& context_;
    NmmWatcher& watcher_;
    std::vector<tagREPNMMENTRY> table_; ///< Sorted by address.
    bool registered_ = false;
    uint8_t generation_ = 0;

    SoftTimer timer_;
    bool passBegun_ = false;
    int cyclesDone_ = 0;
    size_t cursor_ = 0;
};

}
