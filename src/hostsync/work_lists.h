// The work lists, the passes over them, and the answers that move their records on.
#pragma once

#include "hostsync/flat_networks.h"
#include "platform/memory.h"

#include <deque>
#include <map>
#include <set>

namespace norvessa::hostsync {

/// Records by address, with queues so that a pass costs what it does, not what is waiting.
template <class Record>
struct WorkList {
    std::map<tagNETADDR, Record> records;
    std::deque<tagNETADDR> waiting;
    std::vector<tagNETADDR> done;

    /// False when the address has a record already.
    bool add(const Record& record) {
        const bool added = records.emplace(record.address, record).second;
        if (added)
            waiting.push_back(record.address);
        return added;
    }
    Record* find(const tagNETADDR& address, WorkState state) {
        const auto found = records.find(address);
        return found != records.end() && found->second.state == state ? &found->second : nullptr;
    }
    /// Puts a record whose state has changed into the queue for that state.
    void file(const Record& record) {
        if (record.state == Waiting)
            waiting.push_front(record.address);
        else if (record.done())
            done.push_back(record.address);
    }
    /// The records that are done, in the order they were done. They stay until `dropDone`, so that what a
    /// pass could not store is stored by the next one.
    std::vector<Record> doneRecords() const {
        std::vector<Record> found;
        std::set<tagNETADDR> seen;
        for (const tagNETADDR& address : done)
            if (records.contains(address) && records.at(address).done() && seen.insert(address).second)
                found.push_back(records.at(address));
        return found;
    }
    void dropDone() {
        for (const tagNETADDR& address : std::exchange(done, {}))
            if (records.contains(address) && records.at(address).done())
                records.erase(address);
    }
};

class WorkLists {
public:
    explicit WorkLists(Context& context) : context_(context), sender_(context), networks_(context, sender_) {}

    FlatNetworks& networks() { return networks_; }
    bool hasWork() const { return !devices_.records.empty() || networks_.size() > 0; }

    /// The last pass could not have the databases.
    bool isStalled() const { return stalled_; }

    /// These three need the databases held.
    void addDevice(const tagHXOBJECTREC& object, bool described);
    void addObjectIdRequest(const tagNETADDR& address);
    /// For a device that has been removed, so that a late answer does not bring it back.
    void forget(const tagNETADDR& address);

    void pass();
    void onAnswer(GlobalBlock block);

private:
    struct tagOIDWORKREC : Asking {
        Oid sysObjectId = {};
    };

    template <class Record>
    void sendWaiting(WorkList<Record>& list, const std::function<void(Record&, bool sent)>& afterSend);
    void workOnDevices();
    void applyResult(const tagDEVWORKREC& device);
    void finishDevice(const tagDEVWORKREC& device);
    void workOnObjectIds();
    void logCounters() const;
    bool route(const tagNETADDR& address, uint16_t requestId, const std::optional<SnmpValue>& answer);

    Context& context_;
    Sender sender_;
    FlatNetworks networks_;
    WorkList<tagDEVWORKREC> devices_;
    WorkList<tagOIDWORKREC> objectIds_;
    bool passRunning_ = false;
    bool stalled_ = false;
};

}
