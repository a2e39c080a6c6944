// What a map takes from the device and description databases, and what it puts there.
#pragma once

#include "mapview/segmap/frame.h"
#include "services/devdb/records.h"
#include "shared/messages.h"

namespace norvessa::mapview {

/// Its name, else its address.
std::string flatNetworkName(const tagNETADDR& key);
/// An object for which the database has no name keeps the one that it has.
void vLoadModelNames(MapModel& model);
void onDatabaseChange(MapFrame& frame, ObjectKind kind, DESCRECID record);

/// Puts the map's bridges on the poll list (DBCHG_ADD) or takes them off (DBCHG_DELETE).
void vRegisterBridgePolling(const MapFrame& frame, DbChange change);
/// The devices of class "SWITCH" in the network of that address.
std::vector<tagNETADDR> switchesNear(const tagNETADDR& key);

}
