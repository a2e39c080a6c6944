// The description database: the device records seen by address, with defaults filled in.
#include "services/devdb/agntbook.h"

#include "platform/ini.h"
#include "services/core/nmcore.h"
#include "services/devdb/store.h"
#include "services/devdb/unitrecs.h"

#include <fmt/format.h>

namespace norvessa::inline services {
namespace {

/// A description record is a device record times nameColumnCount, plus which of its names is meant.
constexpr std::string_view nameColumns[] = {"name", "network_name", "segment_name"};
constexpr DESCRECID nameColumnCount = std::size(nameColumns);

DESCRECID nameIndex(ObjectKind kind) {
    return kind == KindFlatNetwork || kind == KindSegment ? kind : 0;
}

DEVRECID deviceOf(DESCRECID record) {
    return static_cast<DEVRECID>(record / nameColumnCount);
}

std::string nameOf(HDEVDB book, DESCRECID record) {
    const auto sql =
        fmt::format("SELECT {} FROM devices WHERE id = ?", nameColumns[record % nameColumnCount]);
    return DeviceStore::instance().value(book, sql, {deviceOf(record)}).text();
}

uint16_t defaultSeconds(std::string_view key, uint16_t builtIn) {
    const int seconds = IniFile(coreIni).number("Norvessa", key, builtIn);
    return seconds > 0 && seconds <= UINT16_MAX ? seconds : builtIn;
}

/// Each of these gives the record's own value (true) or the default (false).
bool readSeconds(HDEVDB book, DEVRECID record, DevAttr attribute, uint16_t& seconds) {
    if (vGetDevAttr(book, record, attribute, seconds) && seconds != 0)
        return true;
    seconds = attribute == DA_TIMEOUT ? uiGetDefTimeout() : defaultSeconds("DefaultPollInterval", 60);
    return false;
}

bool readCommunity(HDEVDB book, DEVRECID record, DevAttr attribute, std::string& community) {
    if (vGetDevAttr(book, record, attribute, community) && !community.empty())
        return true;
    community =
        defaultCommunity(attribute == DA_WRCOMMUNITY ? DefaultCommunity::Write : DefaultCommunity::Read);
    return false;
}

}

uint16_t uiInitAgntBook() {
    return DevDb().ok();
}

std::string vGetDefCommunity() {
    return defaultCommunity(DefaultCommunity::Read);
}

uint16_t uiGetDefTimeout() {
    return defaultSeconds("DefaultTimeout", 5);
}

bool bGetDevCommunity(HDEVDB book, const tagNETADDR& address, SnmpParam kind, std::string& community,
                      uint16_t& timeout) {
    const DEVRECID record = lGetDevRecByNetAddr(book, address);
    const bool ownTimeout = readSeconds(book, record, DA_TIMEOUT, timeout);
    return readCommunity(book, record, kind == ParamWriteCommunity ? DA_WRCOMMUNITY : DA_RDCOMMUNITY,
                         community) ||
           ownTimeout;
}

bool bGetSnmpParams(const tagNETADDR& address, SnmpParam kind, std::string* community, uint16_t& seconds) {
    const DevDb book;
    if (kind == ParamTimeout || kind == ParamPollInterval)
        return readSeconds(book, lGetDevRecByNetAddr(book, address),
                           kind == ParamTimeout ? DA_TIMEOUT : DA_POLLINTERVAL, seconds);
    std::string unwanted;
    return bGetDevCommunity(book, address, kind, community ? *community : unwanted, seconds);
}

void vGetCommunity(const tagNETADDR& address, SnmpParam kind, std::string& community, uint16_t& timeout) {
    bGetSnmpParams(address, kind, &community, timeout);
}

uint16_t vGetTimeout(const tagNETADDR& address) {
    return vGetDevTimeout(DevDb(), address);
}

uint16_t vGetDevTimeout(HDEVDB book, const tagNETADDR& address) {
    uint16_t seconds = 0;
    readSeconds(book, lGetDevRecByNetAddr(book, address), DA_TIMEOUT, seconds);
    return seconds;
}

uint16_t vGetPollInterval(HDEVDB book, const tagNETADDR& address) {
    uint16_t seconds = 0;
    readSeconds(book, lGetDevRecByNetAddr(book, address), DA_POLLINTERVAL, seconds);
    return seconds;
}

PollMethod vGetPollMethod(HDEVDB book, const tagNETADDR& address) {
    uint16_t method = PollBySnmp;
    vGetDevAttr(book, lGetDevRecByNetAddr(book, address), DA_POLLMETHOD, method);
    return static_cast<PollMethod>(method);
}

std::string vGetDevName(const tagNETADDR& address) {
    std::string name;
    bGetNodeName(DevDb(), address, name);
    return name;
}

bool bGetNodeName(HDEVDB book, const tagNETADDR& address, std::string& name) {
    return bGetSegmentName(book, name, address, KindBox);
}

bool bGetSegmentName(HDEVDB book, std::string& name, const tagNETADDR& address, ObjectKind kind) {
    const std::string stored = nameOf(book, lFindDescRec(book, address, kind));
    if (!stored.empty())
        name = stored;
    return !stored.empty();
}

bool setObjectName(HDEVDB book, const tagNETADDR& address, ObjectKind kind, std::string_view name) {
    const DEVRECID record = findOrAddDevice(book, address);
    const auto sql = fmt::format("UPDATE devices SET {0} = ?1 WHERE id = ?2 AND {0} IS NOT ?1",
                                 nameColumns[nameIndex(kind)]);
    return record != 0 && DeviceStore::instance().write(
                              book, sql, {name.empty() ? SqlValue() : name.substr(0, longestName), record});
}

DESCRECID lFindDescRec(HDEVDB book, const tagNETADDR& address, ObjectKind kind) {
    const DEVRECID record = lGetDevRecByNetAddr(book, address);
    return record == 0 ? 0 : record * nameColumnCount + nameIndex(kind);
}

bool bGetDescField(HDEVDB book, DESCRECID record, DevAttr field, std::string& value) {
    if (!vGetDevAttr(book, deviceOf(record), field, value))
        return false;
    if (field == DA_NAME)
        value = nameOf(book, record);
    else if (field == DA_RDCOMMUNITY || field == DA_WRCOMMUNITY)
        readCommunity(book, deviceOf(record), field, value);
    return true;
}

bool bGetDescField(HDEVDB book, DESCRECID record, DevAttr field, uint16_t& value) {
    if (!vGetDevAttr(book, deviceOf(record), field, value))
        return false;
    if (field == DA_TIMEOUT)
        readSeconds(book, deviceOf(record), field, value);
    return true;
}

bool bGetDescField(HDEVDB book, DESCRECID record, DevAttr field, tagNETADDR& value) {
    return vGetDevAttr(book, deviceOf(record), field, value);
}

DescState iGetDescState(HDEVDB book, const tagNETADDR& address) {
    return static_cast<DescState>(
        DeviceStore::instance()
            .value(book,
                   "SELECT coalesce(mark, CASE agent_flag WHEN ? THEN ? WHEN ? THEN ? END) FROM devices "
                   "WHERE address = ?",
                   {AgentOrdinary, DescOrdinary, AgentAdvanced, DescAdvanced, address})
            .number(DescUnknown));
}

void vMarkDescRec(const tagNETADDR& address, DescState state) {
    DeviceStore::instance().write(
        DevDb(), "UPDATE devices SET mark = ?1 WHERE address = ?2 AND mark IS NOT ?1", {state, address});
}

}
