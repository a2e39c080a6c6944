// The registered NMMs: their descriptors and status tables, their polls, and the sweep for a silent one's
// replacement.
#pragma once

#include "polling/statmon/device_poller.h"
#include "polling/statmon/topology.h"

#include <map>

namespace norvessa::polling {

constexpr size_t mostNmms = 80;

/// A converted topology reply.
struct TopologyAnswer {
    const tagHPD& header;
    MediaKind kind;
    std::vector<tagTOPOENTRY> entries;
};

class NmmWatcher {
public:
    NmmWatcher(Context& context, DevicePoller& devices) : context_(context), devices_(devices) {}

    size_t size() const { return descriptors_.size(); }
    tagNETADDR representativeOf(uint8_t index) const;
    /// The descriptor of that kind whose status table holds the address.
    std::optional<uint8_t> findListing(MediaKind kind, const tagNETADDR& address) const;
    bool isUp(const tagNETADDR& address) const;

    /// Takes the first free descriptor for the NMM that gave this answer. There must be one.
    uint8_t create(uint16_t deviceType, const TopologyAnswer& answer);
    void takeOver(uint8_t index, const tagNETADDR& representative, uint16_t deviceType, MediaKind kind);
    void release(uint8_t index);

    void tick();
    void SendNMMPollRequest(uint8_t index);
    void checkNoAnswer(uint8_t index);
    void chooseSweep();
    /// Whether a sweep could have sent this request. Far into a table, its ids look like a registration's.
    bool sentBySweep(const tagHPD& header) const;
    void onAnswer(const TopologyAnswer& answer);

private:
    enum class Mark { ToPoll, Seen, Refused };
    struct tagNMMSTATUSENTRY {
        tagNETADDR address;
        uint8_t chassisType;
        bool up = true;
        Mark mark = Mark::ToPoll;
    };

    enum class Sweep { Idle, Running, Replaced };
    struct tagNMMDESC {
        uint8_t index;
        MediaKind kind;
        uint16_t deviceType;
        tagNETADDR representative;
        tagNETADDR dispatch; ///< The station whose answers are taken: the representative, or its replacement.
        std::vector<tagNMMSTATUSENTRY> status = {}; ///< Sorted by address.
        int pollTicks = 0;
        uint16_t timeoutSeconds = 0;
        SoftTimer pollTimer = {};
        SoftTimer responseTimer = {};
        int unansweredPolls = 0;
        bool expectsAnswer = false;
        Sweep sweep = Sweep::Idle;
        size_t sweepPosition = 0; ///< The sweep is finished when this is past the table.

        void readTimes();
        int responseTicks() const;
        tagNMMSTATUSENTRY* find(const tagNETADDR& address);
    };
    static constexpr size_t mostStatusEntries = 255;
    static constexpr int ticksBetweenSweepSteps = 2;

    tagNMMDESC* find(uint8_t index);

    // Status tables: nmm_status.cpp
    void vCreateNMMStatusTable(tagNMMDESC& nmm, const TopologyAnswer& answer);
    bool accepts(tagNMMDESC& nmm, const TopologyAnswer& answer);
    void merge(tagNMMDESC& nmm, const TopologyAnswer& answer);
    void settle(tagNMMDESC& nmm, const TopologyAnswer& answer);
    void alert(const tagNMMDESC& nmm, uint16_t status, const tagNETADDR& device);
    void reportDown(const tagNMMDESC& nmm, tagNMMSTATUSENTRY& entry, std::string_view tracePrefix);

    // The sweep: nmm_sweep.cpp
    tagNMMDESC* nextToSweep();
    void sweepStep(tagNMMDESC& nmm);
    void onSweepAnswer(tagNMMDESC& nmm, const tagHPD& header);
    void leaveSweepQueue(uint8_t index);

    Context& context_;
    DevicePoller& devices_;
    std::map<uint8_t, tagNMMDESC> descriptors_;
    /// Silent NMMs take turns; the one at the front is being swept while `sweeping_` holds.
    std::vector<uint8_t> sweepQueue_;
    bool sweeping_ = false;
};

}
