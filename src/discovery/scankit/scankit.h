/* SCANKIT: what the discovery client and the discovery servers share. Compiles as C99 and as C++.
 *
 * A result is 1 for success and 0 for failure unless a comment says otherwise. A size counts the NUL. A block
 * that an export returns is the caller's to free; one that it is given stays the caller's. A writer that
 * fails leaves its file as it was. Paths are the suite's: either separator, and "C:\\" or a bare name for the
 * suite's home ($NORVESSA_HOME). The text, address, file and block exports need no desktop; those that
 * start programs, find windows or write status lines run in the suite's desktop. */
#ifndef NORVESSA_SCANKIT_H
#define NORVESSA_SCANKIT_H

#include <stddef.h>
#include <stdint.h>

/* The suite builds with NORVESSA_INTERNAL and sees its own address and text types in the records below; they
 * have the same bytes as the plain types here. */
#ifdef NORVESSA_INTERNAL
#include "shared/public_records.h"
#elif !defined(NORVESSA_COMMON_TYPES)
#define NORVESSA_COMMON_TYPES
/* Handles are 16 bits wide; 0 means none. */
typedef uint16_t HWND;
typedef uint16_t HGLOBAL;
typedef uint16_t HINSTANCE; /* a started program or a loaded module */
typedef uint16_t TaskId;
typedef uint8_t MacAddress[6];

enum { FamilyNone = 0, FamilyIp = 1, FamilyIpx = 2 };

#pragma pack(push, 1)
/* A network address, and the key of a device. All zeros is the empty address. */
typedef struct tagNETADDR {
    uint8_t family;     /* FamilyIp or FamilyIpx */
    uint8_t network[4]; /* the IPv4 address, or the IPX network, in network order */
    uint8_t node[6];    /* the IPX node */
} tagNETADDR;
#pragma pack(pop)

/* A text field of `size` bytes, NUL-terminated. */
#define NV_TEXT(name, size) char name[size]
#endif

/* Fields start at zero in C++. */
#ifndef NV_ZERO
#ifdef __cplusplus
#define NV_ZERO = {}
#else
#define NV_ZERO
#endif
#endif

#if defined(__cplusplus) && defined(NORVESSA_INTERNAL)
namespace norvessa::scankit {
#endif
#ifdef __cplusplus
extern "C" {
#endif

enum { longestPath = 254 };

/* Results of the input file's list readers and writers. */
typedef enum ListResult {
    ListOk = 1,
    ListNoName = -1001,
    ListNoMemory = -1002, /* also: the given block is gone, shorter than its count, or holds an entry that
                           * the reader would not give back */
    ListBadFile = -1003   /* no path, a wrong mode, or a file that cannot be written */
} ListResult;
typedef enum ListMode { ListReplace = 1, ListAppend = 2 } ListMode;

typedef enum ShowCommand {
    SW_HIDE = 0,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7
} ShowCommand;

/* The ids of the string table: file, section and key names, and status texts. The exports that take a
 * section or a key take these. */
typedef enum StringId {
    TextAsGiven = 0, /* For status lines: the one value is the line. */

    FileDiscoverIni = 2000,
    FileCoreIni = 2027,
    FileCommunities = 2080,

    SectionXltrInterface = 2001,
    SectionObjectTypes = 2002,
    SectionLog = 2003,
    SectionIpxList = 2004,
    SectionRangeList = 2016,
    SectionRouterList = 2019,
    SectionScheduler = 2023,
    SectionCommandLine = 2026,
    SectionRangePref = 2036,
    SectionRouterPref = 2037,
    SectionIpxPref = 2038,
    SectionSuite = 2056,
    SectionStrings = 2081,

    KeyDevicesPerCycle = 2006,
    KeyIpxLogFileName = 2007,
    KeyIpxTopology = 2008,
    KeyTotalIpxServers = 2009,
    KeyTotalIpxSubnets = 2010,
    KeyTotalObjectTypes = 2011,
    KeyIpxServerN = 2012,
    KeyIpxSubnetN = 2013,
    KeyObjectTypeN = 2014,
    KeyDiagnostics = 2015,
    KeyRangeCount = 2017,
    KeyRangeN = 2018,
    KeyTotalArpSubnets = 2020,
    KeyArpSubnetN = 2021,
    KeyMaxRangePerSubnet = 2022,
    KeyInterval = 2024,
    KeyAt = 2025,
    KeyTimerCycle = 2030,
    KeyDefaultInputFile = 2035,
    KeyTotalMacs = 2039,
    KeyMacN = 2040,
    KeyQndxDevList = 2041,
    KeyQndxSubList = 2042,
    KeyNonQndxDevList = 2043,
    KeyIpxCommand = 2046,
    KeyTopology = 2049,
    KeyTotalRouters = 2050,
    KeyRouterN = 2051,
    KeyTotalArpRouters = 2052,
    KeyArpRouterN = 2053,
    KeyDefaultRouter = 2054,
    KeyProtocols = 2057,
    KeyHopCount = 2058,
    KeyRouterDiscoveryAlways = 2059,
    KeyUpdateInputFile = 2060,
    KeyZeroMeansAll = 2061,
    KeyCheckForDuplicates = 2062,
    KeyTryAltServersForSegments = 2063,
    KeyDetermineDeviceType = 2065,
    KeyUpdateDatabase = 2066,
    KeyPassDataOnForced = 2071,
    KeyUpdateDatabaseOnFail = 2072,
    KeyDetMediaType = 2077,
    KeyDevicesForMediaType = 2078,
    KeyDefaultRouterCommunity = 2079,
    KeySubnetMask = 2083,
    KeyQndxExclude = 2084,
    KeyHostAddress = 2088,
    KeyDetermineHostName = 2089,
    KeyDetermineBasicAdvanced = 2090,
    KeyDiscoverSegments = 2092,
    KeyDiscoverRmonAgent = 2093,
    KeyTryAltServers = 2094,
    KeySubTypeFunctionality = 2096,

    TitleClient = 2500,

    StatusNoTempFile = 3000,
    StatusNoCommandLine = 3001,
    StatusUpdateIniFailed = 3003,
    StatusFormatFailed = 3004,
    StatusSpawnFailed = 3005,
    StatusCreateDeviceFailed = 3020,
    StatusIpxCompleted = 3053
} StringId;

#pragma pack(push, 1)
/* One discovered device. A record with an empty address is a free slot. */
typedef struct tagDISCDEVICE {
    tagNETADDR address NV_ZERO;
    uint8_t reserved1[11] NV_ZERO;
    MacAddress mac NV_ZERO;
    NV_TEXT(name, 27) NV_ZERO;
    NV_TEXT(deviceType, 25) NV_ZERO; /* "LEVRAY" for a record that stands for an IPX network */
    uint8_t reserved2[12] NV_ZERO;
    uint16_t nestedCount NV_ZERO;
    HGLOBAL nested NV_ZERO;      /* a block of nestedCount records, or 0 */
    uint16_t segmentHub NV_ZERO; /* 1 for a hub that was looked for to represent its segment */
    uint8_t reserved3[31] NV_ZERO;
} tagDISCDEVICE;

typedef struct tagDISCRANGE {
    tagNETADDR first NV_ZERO;
    tagNETADDR last NV_ZERO;
} tagDISCRANGE;

/* One preference section. Whoever gets the block frees it and its five lists. */
typedef struct tagDISCPREFS {
    uint16_t macCount NV_ZERO;
    uint16_t objectTypeCount NV_ZERO;
    uint16_t qndxDeviceCount NV_ZERO;
    uint16_t qndxSubnetCount NV_ZERO;
    uint16_t otherDeviceCount NV_ZERO;
    HGLOBAL macs
        NV_ZERO; /* slots of 7 bytes; the other lists hold names one after another, each with its NUL */
    HGLOBAL objectTypes NV_ZERO;
    HGLOBAL qndxDevices NV_ZERO;
    HGLOBAL qndxSubnets NV_ZERO;
    HGLOBAL otherDevices NV_ZERO;
    uint16_t determineBasicAdvanced NV_ZERO;
    uint16_t updateInputFile NV_ZERO;
    uint16_t updateDatabase NV_ZERO;
    uint16_t determineDeviceType NV_ZERO;
    uint16_t updateDatabaseOnDevTypeFail NV_ZERO;
    uint16_t detMediaType NV_ZERO;
    uint16_t devicesForMediaType NV_ZERO;
    NV_TEXT(qndxExclude, 19) NV_ZERO;
    uint8_t reserved NV_ZERO;
    uint16_t determineHostName NV_ZERO;
    uint16_t discoverSegments NV_ZERO;
    uint16_t discoverRmonAgent NV_ZERO;
    uint32_t subTypeFunctionality NV_ZERO;
} tagDISCPREFS;
#pragma pack(pop)

/* What ENUMWNDPROC notes. */
typedef struct WindowSearch {
    HINSTANCE instance NV_ZERO;
    HWND window NV_ZERO;
} WindowSearch;

/* Blocks of global memory, as the readers and copies return them and the writers and copies take them. A
 * block is zero-filled, and stays where it is while locked. */

/* 0 when the size is 0 or too large. */
HGLOBAL HALLOCDISCBLOCK(uint32_t size);
/* The block's bytes and, when `size` is not null, their number; null for a handle that names no block. Each
 * lock wants an unlock. */
void* LPLOCKDISCBLOCK(HGLOBAL block, uint32_t* size);
/* 1 while other locks remain. */
int16_t UIUNLOCKDISCBLOCK(HGLOBAL block);
/* 0 for a handle that names no block. */
int16_t UIFREEDISCBLOCK(HGLOBAL block);

/* Text and addresses. These need no desktop. */

/* Trims `line`, then copies what follows the first `option` in it up to the next blank, cut to fit. */
int16_t UIPARSESTRING(char* line, const char* option, char* token, uint16_t size);
/* Drops leading and trailing blanks and leaves at most 254 characters. */
int16_t UITRIMSTRING(char* text);
/* The number of NUL-terminated entries in a list that ends with a second NUL or at `length`. */
uint16_t WGETTOTALENTRIES(const char* list, uint32_t length);
/* The IP address under the mask, or the IPX network with an empty node. */
int16_t UIGETSUBNETFORDEVICE(const tagNETADDR* device, const tagNETADDR* mask, tagNETADDR* subnet);
int16_t UIDOESDEVICEBELONGTOSUBNET(const tagNETADDR* subnet, const tagNETADDR* mask,
                                   const tagNETADDR* device);
/* Parses "first-last" or one IP address; the outputs are in order. */
int16_t UIGETNETADDRRANGE(tagNETADDR* first, tagNETADDR* last, const char* text);
/* Counting and stepping number addresses in base 255, so no step ends in .255. */
uint32_t ULGETDEVICESINTHERANGE(const tagNETADDR* first, const tagNETADDR* last);
/* Fails past the last address, 255.254.254.254, with `next` cleared. */
int16_t UIGETNEXTADDR(const tagNETADDR* address, tagNETADDR* next);
/* The last address of an IP subnet: the subnet's address with the mask's host bits set. */
int16_t UIGETLASTADDR(const tagNETADDR* subnet, const tagNETADDR* mask, tagNETADDR* last);
int16_t UIISMACADDRSEQUAL(const uint8_t* first, const uint8_t* second);
/* 1 for six zero bytes or a null pointer. */
int16_t BISMACADDRNULL(const uint8_t* mac);
/* Writes twelve hexadecimal digits and a NUL; returns the length. */
int16_t VCONVMAC2DSPLYSTR(const uint8_t* mac, char* text);

/* Programs, temporary files and status lines. */

/* Starts SCANDESK when its window is missing, and waits up to 20 seconds for that window. */
int16_t UIISDISCCLIENTRUNNING(void);
int16_t UIGETSCANDESKWINDOWNAME(char* title, uint16_t size);
/* A template of nmcore.ini [Command Line]. Fails for one that is empty or does not fit. */
int16_t UIGETCOMMANDLINEFROMINIENTRY(const char* key, char* text, uint16_t size);
/* Fills in the switches -I -c -f -g -i -k -m -n -r -t -w and ~n. The address and the texts may be null. */
/* Fails for a line that does not fit or has 512 characters or more. */
int16_t UIFORMATCOMMANDLINE(const char* pattern, char* line, uint16_t size, const tagNETADDR* address,
                            const char* readCommunity, const char* writeCommunity, uint16_t timeout,
                            const char* inputFile, HWND client, uint16_t identifier, uint16_t m, uint16_t i);
/* Succeeds when the program started and has a window. `instance` also gets a StartError. */
int16_t UISPAWNAPPLICATION(const char* line, uint16_t show, HINSTANCE* instance, TaskId* task, HWND* window);
/* The instance's first top-level window and its task, or zeros. */
int16_t UIGETTASKANDWINDOWFORINSTANCE(HINSTANCE instance, TaskId* task, HWND* window);
/* Notes the window in `search` when it belongs to the instance sought. Always asks for the next. */
int16_t ENUMWNDPROC(HWND window, WindowSearch* search);
int16_t UIISAPPRUNNING(HINSTANCE instance, TaskId task, HWND window);
/* The first of disc1.tmp to disc100.tmp that does not exist. A number once found in use never comes again. */
int16_t BGETTEMPFILE(char* name, uint16_t nameSize, char* path, uint16_t pathSize);
int16_t BDELETEALLTEMPFILES(void);
/* Formats string `id` with the values, cut to 255 characters. With `toStatus` that becomes the status */
/* window's text; otherwise it is added to the list window. */
int16_t _UISHOWDISCSTATUSINSCANDESKWND(HWND status, HWND list, int toStatus, unsigned id, ...);

/* Settings. Sections and keys of DISCOVER.INI are named by their string ids. */

/* The size must be at least 255. */
int16_t IGETDISCOVERINIFILE(char* path, uint16_t size);
/* Fails for a key that is absent or empty. */
int16_t UIGETFROMINIFILEINT(uint16_t section, uint16_t key, int16_t* number);
/* An absent key reads as empty; a long value is cut to fit. */
int16_t UIGETFROMINIFILESTR(uint16_t section, uint16_t key, char* text, uint16_t size);
/* A null text deletes the key. */
int16_t UIUPDATEINIFILESTR(uint16_t section, uint16_t key, const char* text);
/* MaxRangePerSubnet; 255 for a value of 0 or below. Fails when the key is absent. */
int16_t ULGETMAXRANGEFROMINIFILE(uint32_t* range);
/* -1 means "not set". A time of day wins over an interval. */
int16_t UIGETSCHEDULERDATA(int16_t* interval, int16_t* hour, int16_t* minute);
/* Fails, leaving the file, for a time of day outside 0:00 to 24:59, which reading would pass over. */
int16_t UIUPDATESCHEDULERDATA(int16_t interval, int16_t hour, int16_t minute);

/* The settings of nmcore.ini that discovery needs. */
int16_t UIISIPXSTACKRUNNING(void);
int16_t UIGETDEFAULTROUTER(tagNETADDR* router);
int16_t IGETDEFAULTROUTER(tagNETADDR* router);
int16_t IUPDATEDEFAULTROUTER(const tagNETADDR* router);
int16_t IUPDATESUBNETMASK(const tagNETADDR* mask);
int16_t IGETSTATIONADDRESS(tagNETADDR* station);
int16_t IUPDATESTATIONADDR(const tagNETADDR* station);
/* 4 unless the setting is 0 to 16. */
int16_t IGETHOPCOUNT(uint16_t* hops);
int16_t IUPDATEHOPCOUNT(int16_t hops);

/* The default router's read community from comstr.ini. */
int16_t UIGETDEFAULTROUTERCOMMSTR(char* community, uint16_t size);
/* A device's read community: that of comstr.ini when `isDefaultRouter` is 1, else the database's, else the */
/* default. Fails only when it does not fit. */
int16_t UIGETCOMMSTR(int32_t db, const tagNETADDR* address, uint16_t isDefaultRouter, char* community,
                     uint16_t size);
/* Stores a read community, adding the device when it is missing. */
int16_t UIUPDATECOMMSTR(int32_t db, const tagNETADDR* address, const char* community);

/* Preferences. A section `name` shorter than 80 characters takes the place of the section's id. */

/* A block that holds a tagDISCPREFS; what the section lacks is zero. */
int16_t IGETPREFERENCESFROMINIFILE(const char* file, HGLOBAL* block, uint16_t section, const char* name);
int16_t IGETRANGEPREFERENCES(const char* file, HGLOBAL* block, const char* name);
int16_t IGETIPPREFERENCES(const char* file, HGLOBAL* block, const char* name);
int16_t IGETIPXPREFERENCES(const char* file, HGLOBAL* block, const char* name);

/* One list, laid out as in tagDISCPREFS. Each fails when its key is absent or empty. */
int16_t IGETPREFMAC(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name);
int16_t IGETPREFBINDARY(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name);
int16_t IGETPREFQNDXDEVICES(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list,
                            const char* name);
int16_t IGETPREFQNDXSUB(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name,
                        uint32_t* subTypeFunctionality);
int16_t IGETPREFNONQNDXDEVICES(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list,
                               const char* name);

/* One value. Each but the last fails when its key is absent or empty. */
int16_t IGETPREFUPDATEINPUTFILEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFDETDEVTYPEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFUPDATEDBFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFUPDATEDBONFAILFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFMEDIATYPEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFDEVICESFORMEDIATYPE(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFDETHOSTNAMEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);

/* Writes [RtrDiscPref]'s MAC prefixes. Keys beyond the new count stay. Like the next, this fails and leaves
 * the file as it was when a name is one that the reader would not give back: empty, longer than the reader
 * takes, with a blank at either end or a line end. */
int16_t UIUPDATEMACADDRS(const char* file, uint16_t count, HGLOBAL list);
/* Writes [IPXPref]'s object type names. Keys beyond the new count stay. */
int16_t UIUPDATEBINDARYTYPES(const char* file, uint16_t count, HGLOBAL list);
/* `section` must be SectionIpxList. */
int16_t UIUPDATEMEDIATYPEFLAGS(const char* file, uint16_t flag, int16_t devices, uint16_t section);

/* The lists of an input file. These return a ListResult; an empty list has the handle 0. */

/* Arrays of tagNETADDR. */
int16_t IGETALLSEGMENTSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLARPSUBNETSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLARPROUTERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLROUTERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
/* Names one after another, each with its NUL. */
int16_t IGETALLIPXSERVERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLIPXBINDARYLISTFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
/* An array of tagDISCRANGE, and the number of addresses in them. The handle comes before the count. */
int16_t IGETRANGELISTFROMINPUTFILE(const char* file, HGLOBAL* list, uint16_t* count, uint32_t* addresses);

/* Each takes its reader's layout and a ListMode. Servers and routers already listed are not appended again.
 * An entry that the reader would not give back (a name that is empty, longer than 48 characters, with a
 * blank at either end or a line end; an empty address; a range out of order or of IPX addresses) gives
 * ListNoMemory, and the file stays as it was. */
int16_t IUPDATEINPUTFILESEGMENTS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEARPSUBNETS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEARPROUTERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEROUTERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILESERVERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEBINDARYLIST(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILERANGEPING(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);

/* The rest of an input file; 1 or 0 again. */

/* `section` is SectionRouterList or SectionIpxList. */
int16_t UIGETTOPOLOGYFLAG(const char* file, uint16_t* flag, uint16_t section);
int16_t UISETTOPOLOGYFLAG(const char* file, uint16_t flag, uint16_t section);
/* Deletes the keys made of the pattern's text before its last '%' and of nothing but digits after it. */
int16_t UIDELETEALLENTRIES(const char* file, const char* section, const char* pattern);

/* Blocks of tagDISCDEVICE. A copy has nested blocks of its own. */

/* Copies the used records from index `first` on. Fails when there are none. */
int16_t UICOPYOVERFLOWDEVICES(HGLOBAL source, uint16_t count, uint16_t first, HGLOBAL* copy,
                              uint16_t* copied);
/* Copies every record, used or not. */
int16_t UICOPYDISCDEVICEHANDLEDATA(HGLOBAL* copy, uint16_t* copied, HGLOBAL source, uint16_t count);

#ifdef __cplusplus
/* Every field at its place, so the suite's view of a record and a C caller's are the same bytes. */
static_assert(sizeof(tagDISCDEVICE) == 129 && offsetof(tagDISCDEVICE, address) == 0 &&
                  offsetof(tagDISCDEVICE, reserved1) == 11 && offsetof(tagDISCDEVICE, mac) == 22 &&
                  offsetof(tagDISCDEVICE, name) == 28 && offsetof(tagDISCDEVICE, deviceType) == 55 &&
                  offsetof(tagDISCDEVICE, reserved2) == 80 && offsetof(tagDISCDEVICE, nestedCount) == 92 &&
                  offsetof(tagDISCDEVICE, nested) == 94 && offsetof(tagDISCDEVICE, segmentHub) == 96 &&
                  offsetof(tagDISCDEVICE, reserved3) == 98,
              "tagDISCDEVICE");
static_assert(sizeof(tagDISCRANGE) == 22 && offsetof(tagDISCRANGE, first) == 0 &&
                  offsetof(tagDISCRANGE, last) == 11,
              "tagDISCRANGE");
static_assert(
    sizeof(tagDISCPREFS) == 64 && offsetof(tagDISCPREFS, macCount) == 0 &&
        offsetof(tagDISCPREFS, objectTypeCount) == 2 && offsetof(tagDISCPREFS, qndxDeviceCount) == 4 &&
        offsetof(tagDISCPREFS, qndxSubnetCount) == 6 && offsetof(tagDISCPREFS, otherDeviceCount) == 8 &&
        offsetof(tagDISCPREFS, macs) == 10 && offsetof(tagDISCPREFS, objectTypes) == 12 &&
        offsetof(tagDISCPREFS, qndxDevices) == 14 && offsetof(tagDISCPREFS, qndxSubnets) == 16 &&
        offsetof(tagDISCPREFS, otherDevices) == 18 && offsetof(tagDISCPREFS, determineBasicAdvanced) == 20 &&
        offsetof(tagDISCPREFS, updateInputFile) == 22 && offsetof(tagDISCPREFS, updateDatabase) == 24 &&
        offsetof(tagDISCPREFS, determineDeviceType) == 26 &&
        offsetof(tagDISCPREFS, updateDatabaseOnDevTypeFail) == 28 &&
        offsetof(tagDISCPREFS, detMediaType) == 30 && offsetof(tagDISCPREFS, devicesForMediaType) == 32 &&
        offsetof(tagDISCPREFS, qndxExclude) == 34 && offsetof(tagDISCPREFS, reserved) == 53 &&
        offsetof(tagDISCPREFS, determineHostName) == 54 && offsetof(tagDISCPREFS, discoverSegments) == 56 &&
        offsetof(tagDISCPREFS, discoverRmonAgent) == 58 && offsetof(tagDISCPREFS, subTypeFunctionality) == 60,
    "tagDISCPREFS");
static_assert(sizeof(WindowSearch) == 4 && offsetof(WindowSearch, instance) == 0 &&
                  offsetof(WindowSearch, window) == 2,
              "WindowSearch");
}
#endif
#if defined(__cplusplus) && defined(NORVESSA_INTERNAL)
}
#endif
#endif
