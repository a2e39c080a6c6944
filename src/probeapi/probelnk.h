/* PROBELNK: asynchronous SNMPv1 requests, RMON capture channels and a hash table. Compiles as C.
 *
 * Use it from one thread. Exports give 1 for success and 0 for a refusal unless they say otherwise. Outcomes
 * arrive through callbacks, which run inside _SNMP_WAIT_FOR_DATA (time-outs also in a task's message loop)
 * and may call any export. What a callback is handed is valid until it returns. Any callback may be null.
 *
 * An SNMP message of more than 4,096 bytes is not sent: when it is a request's first, as for a GET of many
 * long names, the export gives 0; when it is a later one, as for a SET's columns, the callback comes at once
 * with done 0 and the row that the request made is removed. An answer or a trap of more than that is
 * dropped, so the request goes on as if it had not come and in the end times out. The records below that hold
 * a pointer (tagNVENTRY, and so tagNAMEVALUE; tagFILTERADDR, tagCHANNELGROUP, tagCHANNELDESC) are packed, but
 * each pointer, and tagNVENTRY's value, takes the machine's pointer width: on a 64-bit machine they are
 * larger by 4 bytes for each than with 4-byte pointers. Size them with sizeof. */
#ifndef NORVESSA_PROBELNK_H
#define NORVESSA_PROBELNK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    NV_MAX_ENTRIES = 72,
    NV_MAX_SUBIDS = 30, /* of a name with its instance, and of an identifier value */
    CHANNEL_MAX_GROUPS = 50,
    CHANNEL_MAX_LISTED = 50,
    CHANNEL_NAME_SIZE = 128
};

/* The attribute ids that never change. All of them, with their names and types, are listed in the table that
 * is installed with this header, share/norvessa/attributes.txt of the prefix
 * ($(pkg-config --variable=datadir probelnk)/attributes.txt). */
enum {
    ATTR_filterChannelIndex = 115,
    ATTR_filterPktDataOffset,
    ATTR_filterPktData,
    ATTR_filterPktDataMask,
    ATTR_filterPktDataNotMask,
    ATTR_filterPktStatus,
    ATTR_filterPktStatusMask,
    ATTR_filterPktStatusNotMask,
    ATTR_channelIfIndex = 126,
    ATTR_channelAcceptType,
    ATTR_channelDataControl,
    ATTR_channelTurnOnEventIndex,
    ATTR_channelTurnOffEventIndex,
    ATTR_channelEventIndex,
    ATTR_channelEventStatus,
    ATTR_channelMatches,
    ATTR_channelDescription,
    ATTR_bufferControlChannelIndex = 138,
    ATTR_bufferControlFullStatus,
    ATTR_bufferControlFullAction,
    ATTR_bufferControlCaptureSliceSize,
    ATTR_bufferControlDownloadSliceSize,
    ATTR_bufferControlDownloadOffset,
    ATTR_bufferControlMaxOctetsRequested,
    ATTR_bufferControlMaxOctetsGranted,
    ATTR_bufferControlCapturedPackets,
    ATTR_captureBufferPacketID = 152,
    ATTR_captureBufferPacketData,
    ATTR_captureBufferPacketLength,
    ATTR_captureBufferPacketTime,
    ATTR_captureBufferPacketStatus,
    /* These include their ".0" and take no instance. */
    ATTR_sysDescr = 170,
    ATTR_sysObjectID,
    ATTR_sysUpTime,
    ATTR_sysContact,
    ATTR_sysName,
    ATTR_sysLocation,
    ATTR_sysServices
};

/* tagNVENTRY.type. A returned value takes its attribute's type, or NV_NONE when it is of another (an INTEGER
 * for a counter, a TimeTicks for an integer) or its 32 bits cannot hold it. */
enum { NV_NONE, NV_OCTETS, NV_TEXT, NV_COUNTER, NV_INTEGER, NV_OID };
/* The kind that a request callback gets, and the one that a trap listener gets. */
enum { REQUEST_SET, REQUEST_GET, REQUEST_GETNEXT, REQUEST_SET_EXISTING, REQUEST_CONTINUOUS_GET };
enum {
    TRAP_UNKNOWN,
    TRAP_COLD_START,
    TRAP_WARM_START,
    TRAP_LINK_DOWN,
    TRAP_LINK_UP,
    TRAP_AUTHENTICATION_FAILURE,
    TRAP_EGP_NEIGHBOR_LOSS,
    TRAP_ENTERPRISE,
    TRAP_ENTERPRISE_1,
    TRAP_ENTERPRISE_2,
    TRAP_ENTERPRISE_3
};

enum { MEDIA_ETHERNET, MEDIA_TOKEN_RING, MEDIA_FDDI };
enum { FILTER_ADDRESS_MAC = 1, FILTER_ADDRESS_IP };
enum { DIRECTION_ONE = 1, DIRECTION_BOTH };
enum { WHEN_FULL_STOP = 1, WHEN_FULL_WRAP = 4 };
/* The code that a channel callback gets, and what its result points to after a success. */
enum {
    CHANNEL_OPENED = 1,  /* tagCHANNELOPENED */
    CHANNEL_STATUS,      /* tagCHANNELSTATUSLIST; the name is the tagPROBETARGET */
    CHANNEL_MATCHES,     /* uint32_t */
    CHANNEL_PACKETS,     /* uint32_t */
    CHANNEL_BUFFER_FULL, /* uint16_t: 1 when full */
    CHANNEL_DOWNLOAD,    /* uint32_t packets written; at the end, -1 read as int16_t or as int32_t */
    CHANNEL_CLOSED,
    CHANNEL_FLOW_OFF,
    CHANNEL_FLOW_ON
};
enum { STATUS_ANSWERED = 1, STATUS_NO_VALUE, STATUS_CHANNEL_GONE };
enum { CAPTURE_NO_BUFFER, CAPTURE_RUNNING, CAPTURE_STOPPED };

#pragma pack(push, 1)
typedef struct tagNVENTRY {
    uint16_t attribute;
    uint16_t type;
    uint16_t length; /* of a string; the NUL after a returned NV_TEXT or NV_OID does not count */
    union {
        intptr_t number;      /* NV_COUNTER, NV_INTEGER */
        const uint8_t* bytes; /* NV_OCTETS */
        const char* text;     /* NV_TEXT; NV_OID, dotted */
    } value;
    uint16_t instanceCount;
    const uint32_t* instance;
} tagNVENTRY;

typedef struct tagNAMEVALUE {
    uint16_t count;
    tagNVENTRY entries[NV_MAX_ENTRIES];
} tagNAMEVALUE;

/* Both halves hold the request id of the request's first PDU. */
typedef struct tagREQKEY {
    uint32_t first;
    uint32_t second;
} tagREQKEY;

typedef struct tagPROBETARGET {
    char host[50]; /* a name or a dotted address, NUL-terminated */
    uint16_t interfaceIndex;
} tagPROBETARGET;

typedef struct tagFILTERADDR {
    uint16_t kind;
    const char* text; /* 12 hexadecimal digits or a dotted address; null for none */
    uint16_t negate;
} tagFILTERADDR;

typedef struct tagCHANNELGROUP {
    uint16_t statusClass; /* 1 any packet, 2 good ones, 3 to 8 those with status 4, 2, 1, 8, 16, 32 */
    tagFILTERADDR source;
    tagFILTERADDR destination;
    uint16_t direction;
    const char* templateName; /* null: the group has no filter */
} tagCHANNELGROUP;

typedef struct tagCHANNELDESC {
    const char* name; /* its first 127 characters count */
    uint16_t media;
    tagPROBETARGET target;
    uint16_t groupCount;
    tagCHANNELGROUP groups[CHANNEL_MAX_GROUPS];
    uint16_t accept; /* nonzero: packets that match a filter; 0: those that match none */
    uint16_t bufferWanted;
    uint16_t sliceSize;
    uint32_t maxOctets;
    uint16_t fullAction;
} tagCHANNELDESC;

typedef struct tagCHANNELOPENED {
    uint16_t bufferPresent;
    uint32_t octetsRequested;
    uint32_t octetsGranted;
} tagCHANNELOPENED;

typedef struct tagCHANNELSTATUS {
    char name[CHANNEL_NAME_SIZE];
    uint16_t status;
    uint32_t matches;
    uint32_t captureState;
} tagCHANNELSTATUS;

typedef struct tagCHANNELSTATUSLIST {
    uint16_t count;
    tagCHANNELSTATUS channels[CHANNEL_MAX_LISTED];
} tagCHANNELSTATUSLIST;
#pragma pack(pop)

/* Time stamps are hundredths of a second on the probe's clock. A trap listener gets a null key, and the
 * agent's dotted address as the target's host. */
typedef void (*REQUESTPROC)(const tagREQKEY* key, uint16_t kind, const tagNAMEVALUE* values,
                            const tagPROBETARGET* target, uint32_t timeStamp, uint16_t done);
typedef void (*CHANNELPROC)(uint16_t code, const char* name, intptr_t argument, uint16_t done,
                            uint32_t timeStamp, const void* result);
typedef void (*PENDINGPROC)(uint16_t allDone);

/* ---- Parameters ---- */

/* These count when called before the open, with RERUVARAZ set. A community or an owner has at most 63
 * characters, a number at most 15. */
int _SETCOMMUNITY(const char* community);
int _SETOWNER(const char* owner);
int _SETTIMEOUT(const char* seconds);
int _SETRETRIES(const char* retries);
/* All four; the community also applies at once to requests. */
int _SETSNMPPARAMS(const char* community, const char* owner, const char* seconds, const char* retries);
/* Works at once; -1 restores the value loaded at the open. Gives the new retry count. */
int _SNMP_SET_REQUEST_PARAM(int16_t seconds, int16_t retries);

/* ---- Life cycle ---- */

/* Either opens the library, once. */
int _SNMP_INITILIZE(void);
int _SNMP_OPEN_CONNECTION(void);
/* Closes every socket; pending requests are never completed. Later requests open new sockets. */
int _SNMP_CLOSE_CONNECTION(void);
/* The same, and later requests are refused. */
int _SNMP_CLOSE_CONN(void);
/* Delivers up to ten waiting datagrams of each probe, then fires the timers that are due. With nothing
 * waiting it sleeps until a datagram comes, a millisecond at most. Gives 0. */
int _SNMP_WAIT_FOR_DATA(void);
int _SNMP2_WAIT_FOR_DATA(void);

/* ---- Requests. `key`, when not null, receives the key that the callback will get. ---- */

int _SNMP_GET(REQUESTPROC callback, const tagNAMEVALUE* names, tagREQKEY* key, const tagPROBETARGET* target);
int _SNMP_GETNEXT(REQUESTPROC callback, const tagNAMEVALUE* names, tagREQKEY* key,
                  const tagPROBETARGET* target);
/* One GET whose every answer is delivered, with its sender as the target, until stopped. One at a time. */
int _SNMP_CONTINUOUS_GET(REQUESTPROC callback, const tagNAMEVALUE* names, tagREQKEY* key,
                         const tagPROBETARGET* target);
int _SNMP_STOP_CONTINUOUS_GET(void);
/* Creates a valid RMON control row. Entry 0's instance may ask for an index (1..32767); a row that exists
 * there is left as it is. The callback finds the index in entry 0's instance. */
int _SNMP_SET(REQUESTPROC callback, const tagNAMEVALUE* columns, tagREQKEY* key,
              const tagPROBETARGET* target);
/* Finds the probe's own ("monitor") row for the target's interface, or else goes on as _SNMP_SET. */
int _SNMP_SET_EXISTING_ENTRY(REQUESTPROC callback, const tagNAMEVALUE* columns, tagREQKEY* key,
                             const tagPROBETARGET* target);
/* Writes columns of the row that entry 0's instance names. */
int _SNMP_SET_UPDATE(REQUESTPROC callback, const tagNAMEVALUE* columns, tagREQKEY* key,
                     const tagPROBETARGET* target);
/* Removes a row of a control table such as "filterTable". */
int _SNMP_UNSET(REQUESTPROC callback, tagREQKEY* key, const tagPROBETARGET* target, const char* table,
                uint32_t row);
/* Calls `callback` once: with 1 when no request is pending, with 0 after time-out times retries seconds. */
int _SNMP_CHECK_IF_REQUESTS_PENDING(PENDINGPROC callback);
/* The requests that are pending now end without retries and without callbacks. */
int _SNMP_DISABLE_ALL_PENDING_REQUESTS(void);

/* Listens, once, for traps that carry the library's community. Each binding keeps its place among the
 * values; one that ATTRMAP does not know has attribute 0, and the count reaches the last one it knows. */
int _SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(REQUESTPROC listener);
/* Replaces the listener; gives 0 for a null one, which silences traps. */
int _SNMP_CHANGE_REQUEST_FOR_TRAP_REPORTS(REQUESTPROC listener);

/* Writes one sub-identifier for each piece of the text; more than NV_MAX_SUBIDS are refused. */
int _SNMP2_STRING2OID(const char* text, uint32_t* subIds, uint16_t* count);
/* 1 when a walk's `returned` names have left the scope of `start`. Mode 1 also fixes the first index. */
int _SNMP_CHECK_IF_OUT_OF_SCOPE(uint16_t mode, const tagNAMEVALUE* returned, const tagNAMEVALUE* start);
/* Appends at *count those of the Owner, DataSource (ifIndex.1 to .4) and Community columns that the table
 * has. */
int _SNMP_INIT_STATIC_SET_DEFAULTS(tagNAMEVALUE* columns, const char* table, uint16_t* count,
                                   uint16_t dataSource);

/* ---- Capture channels. Most exports need a ready channel: one whose open has reported success. ---- */

/* Builds the filters from the templates below $RERUVARAZ/channels/template and creates the rows. */
int _OPEN_CHANNEL_SESSION(const tagCHANNELDESC* descriptor, intptr_t argument, CHANNELPROC callback);
/* In any state. Keep pumping afterwards, until no request is pending, so that every row goes. */
int _CLOSE_CHANNEL_SESSION(const char* name);
int _CLOSE_ALL_CHANNEL_SESSIONS(void);
/* One callback for each channel, called when it is closed. */
int _CHANNEL_ADD_CLOSE_CALLBACK(const char* name, CHANNELPROC callback, intptr_t argument);
int _CHANNEL_REM_CLOSE_CALLBACK(const char* name);

int _CHANNEL_EXISTS(const char* name);
int _IS_WRAP_AROUND_CHANNEL(const char* name);
/* The target's host, valid until the channel is closed; null for an unknown channel. */
const char* _RETRIEVE_SEGMENT_NAME_FROM_CHANNEL(const char* name);
int _RETRIEVE_SEGMENT_TYPE_FROM_CHANNEL(const char* name, uint16_t* media);

int _GET_CHANNEL_MATCHES(const char* name, intptr_t argument, CHANNELPROC callback);
int _GET_NUM_OF_PACKETS_IN_BUFF(const char* name, intptr_t argument, CHANNELPROC callback);
/* Only for a buffer that stops when full. */
int _CHANNEL_IS_BUFF_FULL(const char* name, intptr_t argument, CHANNELPROC callback);
/* The state of every ready channel on that probe and interface; refused when there is none. */
int _GET_MATCH_COUNT_AND_CAPTURE_STATUS(const tagPROBETARGET* target, intptr_t argument,
                                        CHANNELPROC callback);
int _CLOSE_CHANNEL_FLOW(const char* name, intptr_t argument, CHANNELPROC callback);
int _OPEN_CHANNEL_FLOW(const char* name, intptr_t argument, CHANNELPROC callback);

/* Downloads up to `maxPackets` (negative: all) and then switches the flow on. The file appears at the end. */
int _GET_CAPTURED_DATA(const char* name, intptr_t argument, int16_t maxPackets, const char* file,
                       CHANNELPROC callback);
/* Ends the download with no file and no further callback. */
int _CANCEL_GET_CAPTURED_DATA(const char* name);
/* Ends the download as a success with the packets fetched so far. */
int _STOP_AND_DISPLAY_GET_CAPTURED_DATA(const char* name);

/* ---- Hash table from texts to values. Needs no open. ---- */

typedef struct c_hash c_hash;
/* Gives a slot below `capacity`. */
typedef int (*HASHPROC)(int capacity, const char* key, int seed);
typedef void (*HASHVISITPROC)(intptr_t value, const char* key, intptr_t argument);

/* A null `hash` means the default one. */
c_hash* _C_HASH_INIT(int16_t expectedSize, HASHPROC hash);
/* Gives `value`, or 0 on failure. A key that is present keeps its old value. */
intptr_t _C_HASH_INSERT(c_hash* table, const char* key, intptr_t value);
/* 0 when the key is absent. */
intptr_t _C_HASH_FIND(const c_hash* table, const char* key);
/* Negative when the key is absent. */
int _C_HASH_DELETE(c_hash* table, const char* key);
void _C_HASH_FREE(c_hash* table);
/* In slot order. `visit` may delete keys. */
void _C_HASH_FOREACH(const c_hash* table, HASHVISITPROC visit, intptr_t argument);

/* ---- The library's own callbacks. Programs have no need to call them. ---- */

struct tagSNMPSESSION;
struct tagSNMPPDU;
/* Takes a probe session's message; gives 0 when the request stays pending. */
int SESSION_CALLBACK(int operation, struct tagSNMPSESSION* session, int32_t requestId,
                     const struct tagSNMPPDU* pdu, void* argument, const char* community);
/* Fires a one-shot timer; gives 0 when there is none with that id. */
int TM_DISPATCH(uint16_t window, uint16_t message, uint32_t timerId, uint32_t time);

#ifdef __cplusplus
}
#endif
#endif
