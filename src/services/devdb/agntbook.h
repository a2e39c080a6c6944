// AGNTBOOK: names, communities, time-outs and poll settings by address, with the suite's defaults.
#pragma once

#include "services/devdb/unitgate.h"
#include "shared/messages.h"

namespace norvessa::inline services {

inline HDEVDB lOpenAgntBook() {
    return lOpenDevDb();
}
inline void vCloseAgntBook(HDEVDB book) {
    vCloseDevDb(book);
}
[[nodiscard]] inline bool bLockAgntBook(HDEVDB book) {
    return bLockDevDbRead(book);
}
inline void vUnlockAgntBook(HDEVDB book) {
    vUnlockDevDb(book);
}
/// 1 when the database can be opened.
uint16_t uiInitAgntBook();

std::string vGetDefCommunity();
/// Seconds.
uint16_t uiGetDefTimeout();

enum SnmpParam : uint16_t { ParamReadCommunity = 1, ParamWriteCommunity, ParamTimeout, ParamPollInterval };

/// True when the address has a value of its own. The outputs get the defaults otherwise. With the two
/// communities, `seconds` is the time-out; `community` may be null.
bool bGetSnmpParams(const tagNETADDR& address, SnmpParam kind, std::string* community, uint16_t& seconds);
void vGetCommunity(const tagNETADDR& address, SnmpParam kind, std::string& community, uint16_t& timeout);
uint16_t vGetTimeout(const tagNETADDR& address);
/// Empty when the address has no name.
std::string vGetDevName(const tagNETADDR& address);

bool bGetDevCommunity(HDEVDB book, const tagNETADDR& address, SnmpParam kind, std::string& community,
                      uint16_t& timeout);
uint16_t vGetDevTimeout(HDEVDB book, const tagNETADDR& address);
uint16_t vGetPollInterval(HDEVDB book, const tagNETADDR& address);
PollMethod vGetPollMethod(HDEVDB book, const tagNETADDR& address);

/// An address has three names: its device's, and those of the segment and the flat network that it keys.
/// Both leave `name` alone when there is none.
bool bGetNodeName(HDEVDB book, const tagNETADDR& address, std::string& name);
bool bGetSegmentName(HDEVDB book, std::string& name, const tagNETADDR& address, ObjectKind kind);
/// Adds the device when it is missing.
bool setObjectName(HDEVDB book, const tagNETADDR& address, ObjectKind kind, std::string_view name);

/// The description of the address as an object of that kind; 0 when the address is unknown.
DESCRECID lFindDescRec(HDEVDB book, const tagNETADDR& address, ObjectKind kind = KindBox);
/// Fields 20, 21 and 22; 26; 25. Communities and the time-out read as the defaults when unset.
bool bGetDescField(HDEVDB book, DESCRECID record, DevAttr field, std::string& value);
bool bGetDescField(HDEVDB book, DESCRECID record, DevAttr field, uint16_t& value);
bool bGetDescField(HDEVDB book, DESCRECID record, DevAttr field, tagNETADDR& value);

enum DescState : int { DescOrdinary = 0, DescAdvanced = 1, DescUnknown = 2, DescMarked = 3 };
/// The mark, until the device's agent flag is next set; else what that flag says.
DescState iGetDescState(HDEVDB book, const tagNETADDR& address);
void vMarkDescRec(const tagNETADDR& address, DescState state);

}
