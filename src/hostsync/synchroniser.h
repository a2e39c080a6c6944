// The three flows between the platform's database and the suite's.
#pragma once

#include "hostsync/work_lists.h"
#include "services/devdb/deltalog.h"
#include "shared/messages.h"

namespace norvessa::hostsync {

class Synchroniser {
public:
    Synchroniser(Context& context, WorkLists& work) : context_(context), work_(work) {}

    /// The platform's changes go to the suite.
    void synchronise();
    /// The suite's changes go to the platform, and a synchronisation that failed is tried again.
    void pollPass();
    void onDescriptionChange(WPARAM kind, DESCRECID record);

private:
    void takeRequest(tagHXQUEUEREC request);
    void takeObject(tagHXOBJECTREC object);
    void removeObject(const tagHXOBJECTREC& object);
    bool addObject(const tagHXOBJECTREC& object);
    void announce(const tagHXOBJECTREC& object);

    bool copyChange(const tagDELTAREC& change);
    bool isNamedRepresentative(const tagNETADDR& address);
    void renewRepresentatives();

    void applyDescription(ObjectKind kind, DESCRECID record);
    void updatePlatformName(const tagNETADDR& address, const std::string& deviceName);

    Context& context_;
    WorkLists& work_;
    uint32_t lastSynchronisation_ = 0;
    uint32_t lastPollPass_ = 0;
    bool synchronisationOwed_ = false;
};

}
