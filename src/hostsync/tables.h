// Changes to the suite's poll table and representative-NMM table, and what the platform is told of them.
// All of these need the databases held.
#pragma once

#include "hostsync/context.h"

namespace norvessa::hostsync {

void changePollTable(Context& context, DbChange change, const tagHXOBJECTREC& object);
void changeRepNmmTable(Context& context, DbChange change, const tagHXOBJECTREC& object);
/// The NMM in the table that shares the address's network; empty when there is none.
tagNETADDR findRepresentative(const Context& context, const tagNETADDR& address);
/// Writes the representative of the address's flat network, or with an empty `nmm` the lack of one.
void recordRepresentative(Context& context, const tagNETADDR& address, const tagNETADDR& nmm);
/// Stores the object's name and, once it is identified, its agent flag in the device's record.
void storeAttributes(Context& context, DEVRECID record, DbChange change, const tagHXOBJECTREC& object);
/// Writes the object to the platform in HOSTLINK's name, and signals it.
void writeObject(Context& context, tagHXOBJECTREC object);

}
