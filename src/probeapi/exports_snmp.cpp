// The exports for parameters, the life cycle, requests and traps.
#include "probeapi/library.h"

using namespace norvessa;
using namespace norvessa::probeapi;

namespace {

constexpr int16_t restoreDefault = -1;

/// What the diagnostic hook is told of a null argument.
constexpr const char* nullInRequest = "name value structure and taget name should not be NULL";
constexpr const char* nullInUpdate =
    "snmp_set_update: name value structure and taget name should not be NULL";
constexpr const char* nullInGetNext = "snmp_get_next: name value structure and taget name should not be NULL";

bool fits(const char* text, size_t longest) {
    return text && std::strlen(text) <= longest;
}

template <class Field>
int setParameter(Field Parameters::*field, const char* text, size_t longest) {
    return fits(text, longest) && withLibrary([&](Library& library) {
               library.parameters.*field = text;
               return true;
           });
}

Completion completionFor(REQUESTPROC callback) {
    if (!callback)
        return {};
    return [callback](const Outcome& outcome) {
        Request& request = outcome.request;
        // The callback's copy lasts until it returns, or for a continuous GET until that is stopped. A block
        // of this size would bypass the allocator's caches, so the others are shown one on the stack.
        tagNAMEVALUE onStack;
        if (!request.shown && request.kind == REQUEST_CONTINUOUS_GET)
            request.shown = std::make_unique<tagNAMEVALUE>();
        tagNAMEVALUE& shown = request.shown ? *request.shown : onStack;
        exportEntries(request.entries, shown);
        callback(&request.key, request.kind, &shown, &request.target, outcome.timeStamp, outcome.done);
    };
}

bool handOut(const Started& started, tagREQKEY* key) {
    if (started && key)
        *key = *started;
    return started.has_value();
}

/// Checks and imports what every request export is given, and has `start` send it.
template <class Start>
int request(const tagNAMEVALUE* values, std::optional<Entries> (*import)(const tagNAMEVALUE&), tagREQKEY* key,
            const tagPROBETARGET* target, Start start, const char* ifNull = nullInRequest) {
    return withOpenLibrary([&](Library& library) {
        if (!values || !target)
            return fail(ifNull);
        auto entries = import(*values);
        return entries && handOut(start(library.requests, std::move(*entries)), key);
    });
}

int readRequest(uint16_t kind, REQUESTPROC callback, const tagNAMEVALUE* names, tagREQKEY* key,
                const tagPROBETARGET* target) {
    return request(
        names, importNames, key, target,
        [&](Requests& requests, Entries entries) {
            return requests.read(kind, *target, std::move(entries), completionFor(callback));
        },
        kind == REQUEST_GETNEXT ? nullInGetNext : nullInRequest);
}

}

int _SETCOMMUNITY(const char* community) {
    return setParameter(&Parameters::community, community, Parameters::longestText);
}

int _SETOWNER(const char* owner) {
    return setParameter(&Parameters::owner, owner, Parameters::longestText);
}

int _SETTIMEOUT(const char* seconds) {
    return setParameter(&Parameters::timeout, seconds, Parameters::longestNumber);
}

int _SETRETRIES(const char* retries) {
    return setParameter(&Parameters::retries, retries, Parameters::longestNumber);
}

int _SETSNMPPARAMS(const char* community, const char* owner, const char* seconds, const char* retries) {
    if (!fits(community, Parameters::longestText) || !fits(owner, Parameters::longestText) ||
        !fits(seconds, Parameters::longestNumber) || !fits(retries, Parameters::longestNumber))
        return 0;
    return withLibrary([&](Library& library) {
        library.parameters = {community, owner, seconds, retries};
        library.settings.community = community;
        return true;
    });
}

int _SNMP_SET_REQUEST_PARAM(int16_t seconds, int16_t retries) {
    return withLibrary([&](Library& library) {
        Settings& settings = library.settings;
        settings.working = {seconds == restoreDefault ? settings.loaded.timeoutSeconds : seconds,
                            retries == restoreDefault ? settings.loaded.retries : retries};
        return settings.working.retries;
    });
}

int _SNMP_INITILIZE() {
    return withLibrary([](Library& library) {
        library.sessions.socketsAllowed = true;
        return library.open();
    });
}

int _SNMP_OPEN_CONNECTION() {
    return withLibrary([](Library& library) { return library.open(); });
}

int _SNMP_CLOSE_CONNECTION() {
    return withLibrary([](Library& library) {
        library.close();
        return true;
    });
}

int _SNMP_CLOSE_CONN() {
    return withLibrary([](Library& library) {
        library.close();
        library.sessions.socketsAllowed = false;
        return true;
    });
}

int _SNMP2_WAIT_FOR_DATA() {
    return withLibrary([](Library& library) {
        library.sessions.poll();
        library.timers.fireDue();
        return 0;
    });
}

int _SNMP_WAIT_FOR_DATA() {
    return _SNMP2_WAIT_FOR_DATA();
}

int _SNMP_GET(REQUESTPROC callback, const tagNAMEVALUE* names, tagREQKEY* key, const tagPROBETARGET* target) {
    return readRequest(REQUEST_GET, callback, names, key, target);
}

int _SNMP_GETNEXT(REQUESTPROC callback, const tagNAMEVALUE* names, tagREQKEY* key,
                  const tagPROBETARGET* target) {
    return readRequest(REQUEST_GETNEXT, callback, names, key, target);
}

int _SNMP_CONTINUOUS_GET(REQUESTPROC callback, const tagNAMEVALUE* names, tagREQKEY* key,
                         const tagPROBETARGET* target) {
    return readRequest(REQUEST_CONTINUOUS_GET, callback, names, key, target);
}

int _SNMP_STOP_CONTINUOUS_GET() {
    return withOpenLibrary([](Library& library) { return library.requests.stopContinuousGet(); });
}

int _SNMP_SET(REQUESTPROC callback, const tagNAMEVALUE* columns, tagREQKEY* key,
              const tagPROBETARGET* target) {
    return request(columns, importColumns, key, target, [&](Requests& requests, Entries entries) {
        return requests.createRow(*target, std::move(entries), rowOf(*columns).value_or(0),
                                  completionFor(callback));
    });
}

int _SNMP_SET_EXISTING_ENTRY(REQUESTPROC callback, const tagNAMEVALUE* columns, tagREQKEY* key,
                             const tagPROBETARGET* target) {
    return request(columns, importColumns, key, target, [&](Requests& requests, Entries entries) {
        return requests.findOrCreateRow(*target, std::move(entries), completionFor(callback));
    });
}

int _SNMP_SET_UPDATE(REQUESTPROC callback, const tagNAMEVALUE* columns, tagREQKEY* key,
                     const tagPROBETARGET* target) {
    return request(
        columns, importColumns, key, target,
        [&](Requests& requests, Entries entries) {
            const auto row = rowOf(*columns);
            return row ? requests.updateRow(*target, std::move(entries), *row, completionFor(callback))
                       : std::nullopt;
        },
        nullInUpdate);
}

int _SNMP_UNSET(REQUESTPROC callback, tagREQKEY* key, const tagPROBETARGET* target, const char* table,
                uint32_t row) {
    return withOpenLibrary([&](Library& library) {
        if (!table || !target)
            return fail("snmp_unset: group and taget name should not be NULL");
        return handOut(library.requests.removeRow(*target, table, row, completionFor(callback)), key);
    });
}

int _SNMP_CHECK_IF_REQUESTS_PENDING(PENDINGPROC callback) {
    return withLibrary([&](Library& library) { return library.watchPending(callback); });
}

int _SNMP_DISABLE_ALL_PENDING_REQUESTS() {
    return withOpenLibrary([](Library& library) {
        library.requests.silenceAll();
        return true;
    });
}

int _SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(REQUESTPROC listener) {
    return withOpenLibrary([&](Library& library) { return library.traps.open(listener); });
}

int _SNMP_CHANGE_REQUEST_FOR_TRAP_REPORTS(REQUESTPROC listener) {
    return withLibrary([&](Library& library) {
        library.traps.changeListener(listener);
        return listener != nullptr;
    });
}

int _SNMP2_STRING2OID(const char* text, uint32_t* subIds, uint16_t* count) {
    return withOpenLibrary([&](Library&) {
        const auto oid = text && subIds && count ? parseDotted(text) : std::nullopt;
        if (oid) {
            std::ranges::copy(*oid, subIds);
            *count = static_cast<uint16_t>(oid->size());
        }
        return oid.has_value();
    });
}

int _SNMP_CHECK_IF_OUT_OF_SCOPE(uint16_t mode, const tagNAMEVALUE* returned, const tagNAMEVALUE* start) {
    return !returned || !start || isOutOfScope(mode, *returned, *start);
}

int _SNMP_INIT_STATIC_SET_DEFAULTS(tagNAMEVALUE* columns, const char* table, uint16_t* count,
                                   uint16_t dataSource) {
    return withOpenLibrary([&](Library& library) {
        if (!columns || !table || !count)
            return false;
        const auto defaults = defaultColumns(library.settings, table, dataSource);
        if (*count + defaults.size() > NV_MAX_ENTRIES)
            return false;
        for (const tagNVENTRY& column : defaults)
            columns->entries[(*count)++] = column;
        columns->count = *count;
        return true;
    });
}

int SESSION_CALLBACK(int operation, tagSNMPSESSION* session, int32_t, const tagSNMPPDU* pdu, void*,
                     const char*) {
    if (operation != messageReceived || !session || !pdu || pdu->message.type != PduType::Response)
        return DropRequest;
    return withLibrary([&](Library& library) { return library.requests.onAnswer(*session, *pdu); });
}

int TM_DISPATCH(uint16_t, uint16_t, uint32_t timerId, uint32_t) {
    return withLibrary([&](Library& library) { return library.timers.fire(timerId); });
}
