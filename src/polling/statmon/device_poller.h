// The device poll table, its cycles and its answers.
#pragma once

#include "polling/statmon/context.h"
#include "polling/statmon/request_ids.h"
#include "polling/statmon/soft_timer.h"
#include "services/devdb/records.h"
#include "shared/oid.h"

namespace norvessa::polling {

constexpr size_t mostPolledDevices = 250;

class DevicePoller {
public:
    enum Operation { Add = 1, Remove, Refresh };
    /// The registered representative NMM behind a descriptor index; empty when there is none.
    using RepresentativeOf = std::function<tagNETADDR(uint8_t descriptor)>;

    DevicePoller(Context& context, RepresentativeOf representativeOf)
        : context_(context), representativeOf_(std::move(representativeOf)) {}

    bool registered() const { return registered_; }
    size_t size() const { return table_.size(); }
    bool isUp(const tagNETADDR& address) const;

    bool RegisterInOVPollTable(std::span<const tagPOLLREQ> requests);
    /// `descriptor` is that of the device's representative NMM, for a new entry.
    bool UpdateOVPollTable(Operation operation, const tagPOLLREQ& request,
                           std::optional<uint8_t> descriptor = {});
    /// Its devices go back to their own communities.
    void forgetDescriptor(uint8_t descriptor);

    void tick();
    /// The poll step: looks at the entry at the cursor, polls it when it is due, and moves on.
    void SendOVPollRequest();
    void onAnswer(const tagHPD& header, ByteView data);

private:
    enum class Reported { Not, Up, Down };
    struct tagPOLLTABLEENTRY {
        tagNETADDR address;
        PollMethod method;
        int interval; ///< Ticks, as is the countdown.
        int countdown;
        Reported reported;
        std::optional<uint8_t> descriptor;
        tagXLTROID sysObjectId = {};
        int unansweredPolls = 0;
        bool refused = false; ///< The translator's table was full.
        uint16_t lastRequestId = 0;
    };

    void insert(const tagPOLLREQ& request, std::optional<uint8_t> descriptor);
    int stepTicks() const;
    bool inFastCycles() const { return cyclesDone_ < fastCycles; }
    void beginCycle();
    bool countDownAndTest(tagPOLLTABLEENTRY& entry) const;
    void poll(tagPOLLTABLEENTRY& entry);
    void onFailure(tagPOLLTABLEENTRY& entry, XltrResult result);
    void report(tagPOLLTABLEENTRY& entry, Reported state);

    Context& context_;
    RepresentativeOf representativeOf_;
    std::vector<tagPOLLTABLEENTRY> table_; ///< Sorted by address.
    bool registered_ = false;
    uint8_t generation_ = 0;

    SoftTimer cycleTimer_;
    SoftTimer passTimer_;
    bool cycleStarted_ = false;
    bool restart_ = false;
    bool retryRefused_ = false;
    int cyclesDone_ = 0;
    size_t cursor_ = 0;
};

/// The all-ones address of its family, which no table takes.
bool isAllOnes(const tagNETADDR& address);

}
