// The translator's request block, its service templates and their codes: a format shared in memory.
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline shared {

/// Each carries a block's handle in lParam. A reply's handle may name a new, larger block.
constexpr MessageId WM_XLTR_RESPONSE = WM_USER + 1;
constexpr MessageId WM_XLTR_REQUEST = WM_USER + 19;
constexpr MessageId WM_XLTR_TRAP = WM_USER + 22;
constexpr MessageId WM_XLTR_TRAP_SENT = WM_USER + 33;

enum class XltrResult : uint8_t {
    Success = 0,
    NoTemplate = 1,
    BadTemplateHeader = 2,
    TimedOut = 3,
    ValueCut = 4,
    OidTooLong = 5,
    IntegerTooLarge = 6,
    IndexFieldTooSmall = 7,
    UnusableType = 8,
    WrongObject = 9,
    SendFailed = 11,
    NotAnObjectEntry = 14,
    NoBindings = 15,
    BindingFailed = 16,
    UnknownService = 18,
    EncodingFailed = 19,
    NoPdu = 22,
    NotOctets = 23,
    WrongType = 24,
    BadOperation = 25,
    BadIndexType = 29,
    BadAddress = 30,
    BadIntegerWidth = 32,
    NameTooShort = 33,
    WrongInstance = 34,
    Duplicate = 35,
    EmptyRange = 47,
    AgentErrorBase = 50, ///< Plus the SNMP error-status:
    TooBig,
    NoSuchName,
    BadValue,
    ReadOnly,
    GenErr,
    BadCountWidth = 56,
    CountTooLarge = 57,
    MoreRows = 58, ///< The rows that fit are in the block.
    /// A walk's answer repeated a name already read, or went back: the rows before it are in the block, the
    /// rest of the table could not be read.
    NotIncreasing = 59,
    TableFull = 100,
    InstanceTooShort = 103,
    NoMemory = 105,
    LockFailed = 106,
    NoRowCount = 111,
    OutOfBounds = 112, ///< An offset, count or size leads outside its block, or an identifier is too long.
    Busy = 146,
};

constexpr uint8_t requestFormMarker = 0x28;
constexpr uint8_t recordFormMarker = 0x29;
constexpr size_t requestFormDataOffset = 288;
constexpr size_t recordFormDataOffset = 128;
/// In a service code: the template lies at the start of the data area.
constexpr uint16_t inlineTemplateBit = 0x4000;

enum Transport : uint16_t { TransportNetwork = 1, TransportOutOfBand = 2 };

/// The services of the template library.
enum Service : uint16_t {
    ServiceMstTopology = 0x10F3,
    ServiceEthernetTopology = 0x1102,
    ServiceM9EthernetTopology = 0x1103,
    ServiceRingTopology = 0x1128,
    ServiceM9RingTopology = 0x112B,
    ServiceInterfaceTable = 0x1140,
    ServiceStatus = 0x1141,
    ServiceNetToMediaTable = 0x1142,
    ServiceAddressTranslationTable = 0x1143,
    ServiceSetName = 0x1144,
    ServiceEthernetEntries = 0x1146,
    ServiceRingEntries = 0x1147,
    ServiceEcho = 0x1148,
};

enum class EntryKind : uint16_t {
    End = 0,
    Header = 1,
    Scalar = 2,
    Indexed = 3,
    SameRow = 5,
    Index = 7,
    Length = 8,
    Skipped = 9,
    RowCount = 10,
    RangeEnd = 11,
    Column = 12,
};

enum class FieldType : uint16_t {
    Integer = 1,
    Unusable = 2,
    Octets = 3,
    Text = 4,
    Address = 5,
    Mac = 6,
    Enumeration = 7,
    ShortOid = 8,
    Counter = 9,
    Gauge = 10,
    TimeTicks = 11,
    Unsigned = 12,
    AddressOctets = 13,
    OpaqueToSend = 14,
    Opaque = 15,
    Counted = 16,
    CountedText = 17,
    CountedOid = 18,
    CountedLongOid = 19,
    CountedImplied = 20,
    // The conversions of a packed row's columns.
    ColumnBytes = 0x20,
    ColumnInteger = 0x21,
    ColumnAddress = 0x22,
};

enum class Operation : uint16_t { Get = 1, GetNext, Set, Walk, RangeWalk, PackedWalk, PackedRangeWalk, Trap };

#pragma pack(push, 1)
/// The header of a request block. The data area, from dataOffset(), is the input part and then the value
/// area.
struct tagHPD {
    uint8_t marker = requestFormMarker;
    HWND replyWindow = 0;
    uint16_t requestId = 0;
    uint16_t service = 0;
    uint16_t reserved7 = 0;
    HGLOBAL ownTemplate = 0; ///< Record form only.
    uint16_t reserved11 = 0;
    uint16_t objects = 0; ///< REQPACK's objects block; in a received trap, the flags of its table item.
    uint16_t reserved15 = 0;
    uint16_t ready = 1;
    Transport transport = TransportNetwork;
    uint16_t reserved21 = 0;
    XltrResult result = XltrResult::Success;
    uint8_t errorIndex = 0; ///< Record form only.
    uint16_t timeoutMs = 0;
    uint16_t valueAreaReady = 1;
    HGLOBAL valueBlock = 0; ///< A separate value area; for a trap request, its tagXLTRTRAPHDR.
    uint16_t valueOffset = 0;
    uint16_t dataSize = 0;
    tagNETADDR target;
    uint16_t inputSize = 0;
    FixedText<26> community;

    bool isRecordForm() const { return marker == recordFormMarker; }
    size_t dataOffset() const { return isRecordForm() ? recordFormDataOffset : requestFormDataOffset; }
};

/// One entry of a service template, which is a run of these that ends with EntryKind::End.
struct tagSVCENTRY {
    EntryKind kind = EntryKind::End;
    uint16_t oidOffset = 0; ///< Column: non-zero for an index column.
    FieldType type{};       ///< Header: the Operation.
    uint16_t offset = 0;    ///< Header: the input size.
    uint16_t size = 0;      ///< Header: the number of bindings. Column: non-zero to store it.
    uint16_t rowSize = 0;   ///< Row count: of a row. Column: its offset in a packed row.
    uint16_t packedSize =
        0; ///< Row count: of a packed row. Column: its width. Text index: sub-identifiers held.
};

/// A trap's description. The enterprise follows, as a u16 count and u16 sub-identifiers.
struct tagXLTRTRAPHDR {
    uint16_t size = 0; ///< With the enterprise.
    tagNETADDR agent;
    uint32_t generic = 0;
    uint32_t specific = 0;
    uint32_t timeStamp = 0;
    FixedText<26> community;
};

/// A trap table is a u16 count and that many of these.
struct tagTRAPGROUP {
    HGLOBAL enterprise = 0;
    uint16_t reserved = 0;
    HGLOBAL items = 0;
    uint16_t itemCount = 0;
};

struct tagTRAPITEM {
    uint16_t number = 0;
    HGLOBAL serviceTemplate = 0;
    uint16_t flags = 0;
};
#pragma pack(pop)

static_assert(sizeof(tagHPD) == 74 && offsetof(tagHPD, result) == 23 && offsetof(tagHPD, target) == 35);
static_assert(sizeof(tagSVCENTRY) == 14 && sizeof(tagXLTRTRAPHDR) == 51);
static_assert(sizeof(tagTRAPGROUP) == 8 && sizeof(tagTRAPITEM) == 6);

/// A time-out for the 16-bit field, capped at what that holds.
constexpr uint16_t timeoutField(Millis timeout) {
    return static_cast<uint16_t>(std::clamp<Millis::rep>(timeout.count(), 0, UINT16_MAX));
}

}
