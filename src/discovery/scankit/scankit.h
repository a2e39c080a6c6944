// SCANKIT: what the discovery client and the discovery servers share.
//
// A result is 1 for success and 0 for failure unless a comment says otherwise. A size counts the NUL. A block
// that an export returns is the caller's to free; one that it is given stays the caller's. A writer that
// fails leaves its file as it was.
#pragma once

#include "discovery/scankit/records.h"
#include "discovery/scankit/string_table.h"

namespace norvessa::scankit {

constexpr size_t longestPath = 254;

/// Results of the input file's list readers and writers.
enum ListResult : int16_t {
    ListOk = 1,
    ListNoName = -1001,
    ListNoMemory = -1002, ///< Also: the given block is gone, or shorter than its count.
    ListBadFile = -1003,  ///< No path, a wrong mode, or a file that cannot be written.
};
enum ListMode : uint16_t { ListReplace = 1, ListAppend = 2 };

enum ShowCommand : uint16_t {
    SW_HIDE = 0,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7
};

struct WindowSearch {
    HINSTANCE instance = 0;
    HWND window = 0;
};

extern "C" {

// Text and addresses. These need no desktop.

/// Trims `line`, then copies what follows the first `option` in it up to the next blank, cut to fit.
int16_t UIPARSESTRING(char* line, const char* option, char* token, uint16_t size);
/// Drops leading and trailing blanks and leaves at most 254 characters.
int16_t UITRIMSTRING(char* text);
/// The number of NUL-terminated entries in a list that ends with a second NUL or at `length`.
uint16_t WGETTOTALENTRIES(const char* list, uint32_t length);
/// The IP address under the mask, or the IPX network with an empty node.
int16_t UIGETSUBNETFORDEVICE(const tagNETADDR* device, const tagNETADDR* mask, tagNETADDR* subnet);
int16_t UIDOESDEVICEBELONGTOSUBNET(const tagNETADDR* subnet, const tagNETADDR* mask,
                                   const tagNETADDR* device);
/// Parses "first-last" or one IP address; the outputs are in order.
int16_t UIGETNETADDRRANGE(tagNETADDR* first, tagNETADDR* last, const char* text);
/// Counting and stepping number addresses in base 255, so no step ends in .255.
uint32_t ULGETDEVICESINTHERANGE(const tagNETADDR* first, const tagNETADDR* last);
int16_t UIGETNEXTADDR(const tagNETADDR* address, tagNETADDR* next);
/// The last address of an IP subnet whose host bits are zero.
int16_t UIGETLASTADDR(const tagNETADDR* subnet, const tagNETADDR* mask, tagNETADDR* last);
int16_t UIISMACADDRSEQUAL(const uint8_t* first, const uint8_t* second);
/// 1 for six zero bytes or a null pointer.
int16_t BISMACADDRNULL(const uint8_t* mac);
/// Writes twelve hexadecimal digits and a NUL; returns the length.
int16_t VCONVMAC2DSPLYSTR(const uint8_t* mac, char* text);

// Programs, temporary files and status lines.

/// Starts SCANDESK when its window is missing, and waits up to 20 seconds for that window.
int16_t UIISDISCCLIENTRUNNING();
int16_t UIGETSCANDESKWINDOWNAME(char* title, uint16_t size);
/// A template of nmcore.ini [Command Line]. Fails for one that is empty or does not fit.
int16_t UIGETCOMMANDLINEFROMINIENTRY(const char* key, char* text, uint16_t size);
/// Fills in the switches -I -c -f -g -i -k -m -n -r -t -w and ~n. The address and the texts may be null.
/// Fails for a line that does not fit or has 512 characters or more.
int16_t UIFORMATCOMMANDLINE(const char* pattern, char* line, uint16_t size, const tagNETADDR* address,
                            const char* readCommunity, const char* writeCommunity, uint16_t timeout,
                            const char* inputFile, HWND client, uint16_t identifier, uint16_t m, uint16_t i);
/// Succeeds when the program started and has a window. `instance` also gets a StartError.
int16_t UISPAWNAPPLICATION(const char* line, uint16_t show, HINSTANCE* instance, TaskId* task, HWND* window);
/// The instance's first top-level window and its task, or zeros.
int16_t UIGETTASKANDWINDOWFORINSTANCE(HINSTANCE instance, TaskId* task, HWND* window);
/// Notes the window in `search` when it belongs to the instance sought. Always asks for the next.
int16_t ENUMWNDPROC(HWND window, WindowSearch* search);
int16_t UIISAPPRUNNING(HINSTANCE instance, TaskId task, HWND window);
/// The first of disc1.tmp to disc100.tmp that does not exist. A number once found in use never comes again.
int16_t BGETTEMPFILE(char* name, uint16_t nameSize, char* path, uint16_t pathSize);
int16_t BDELETEALLTEMPFILES();
/// Formats string `id` with the values, cut to 255 characters. With `toStatus` that becomes the status
/// window's text; otherwise it is added to the list window.
int16_t _UISHOWDISCSTATUSINSCANDESKWND(HWND status, HWND list, int toStatus, unsigned id, ...);

// Settings. Sections and keys of DISCOVER.INI are named by their string ids.

/// The size must be at least 255.
int16_t IGETDISCOVERINIFILE(char* path, uint16_t size);
/// Fails for a key that is absent or empty.
int16_t UIGETFROMINIFILEINT(uint16_t section, uint16_t key, int16_t* number);
/// An absent key reads as empty; a long value is cut to fit.
int16_t UIGETFROMINIFILESTR(uint16_t section, uint16_t key, char* text, uint16_t size);
/// A null text deletes the key.
int16_t UIUPDATEINIFILESTR(uint16_t section, uint16_t key, const char* text);
/// MaxRangePerSubnet; 255 for a value of 0 or below. Fails when the key is absent.
int16_t ULGETMAXRANGEFROMINIFILE(uint32_t* range);
/// -1 means "not set". A time of day wins over an interval.
int16_t UIGETSCHEDULERDATA(int16_t* interval, int16_t* hour, int16_t* minute);
int16_t UIUPDATESCHEDULERDATA(int16_t interval, int16_t hour, int16_t minute);

// The settings of nmcore.ini that discovery needs.
int16_t UIISIPXSTACKRUNNING();
int16_t UIGETDEFAULTROUTER(tagNETADDR* router);
int16_t IGETDEFAULTROUTER(tagNETADDR* router);
int16_t IUPDATEDEFAULTROUTER(const tagNETADDR* router);
int16_t IUPDATESUBNETMASK(const tagNETADDR* mask);
int16_t IGETSTATIONADDRESS(tagNETADDR* station);
int16_t IUPDATESTATIONADDR(const tagNETADDR* station);
/// 4 unless the setting is 0 to 16.
int16_t IGETHOPCOUNT(uint16_t* hops);
int16_t IUPDATEHOPCOUNT(int16_t hops);

/// The default router's read community from comstr.ini.
int16_t UIGETDEFAULTROUTERCOMMSTR(char* community, uint16_t size);
/// A device's read community: that of comstr.ini when `isDefaultRouter` is 1, else the database's, else the
/// default. Fails only when it does not fit.
int16_t UIGETCOMMSTR(int32_t db, const tagNETADDR* address, uint16_t isDefaultRouter, char* community,
                     uint16_t size);
/// Stores a read community, adding the device when it is missing.
int16_t UIUPDATECOMMSTR(int32_t db, const tagNETADDR* address, const char* community);

// Preferences. A section `name` shorter than 80 characters takes the place of the section's id.

/// A block that holds a tagDISCPREFS; what the section lacks is zero.
int16_t IGETPREFERENCESFROMINIFILE(const char* file, HGLOBAL* block, uint16_t section, const char* name);
int16_t IGETRANGEPREFERENCES(const char* file, HGLOBAL* block, const char* name);
int16_t IGETIPPREFERENCES(const char* file, HGLOBAL* block, const char* name);
int16_t IGETIPXPREFERENCES(const char* file, HGLOBAL* block, const char* name);

// One list, laid out as in tagDISCPREFS. Each fails when its key is absent or empty.
int16_t IGETPREFMAC(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name);
int16_t IGETPREFBINDARY(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name);
int16_t IGETPREFQNDXDEVICES(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list,
                            const char* name);
int16_t IGETPREFQNDXSUB(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name,
                        uint32_t* subTypeFunctionality);
int16_t IGETPREFNONQNDXDEVICES(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list,
                               const char* name);

// One value. Each but the last fails when its key is absent or empty.
int16_t IGETPREFUPDATEINPUTFILEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFDETDEVTYPEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFUPDATEDBFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFUPDATEDBONFAILFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFMEDIATYPEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFDEVICESFORMEDIATYPE(const char* file, uint16_t section, uint16_t* value, const char* name);
int16_t IGETPREFDETHOSTNAMEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name);

/// Writes [RtrDiscPref]'s MAC prefixes. Keys beyond the new count stay.
int16_t UIUPDATEMACADDRS(const char* file, uint16_t count, HGLOBAL list);
/// Writes [IPXPref]'s object type names. Keys beyond the new count stay.
int16_t UIUPDATEBINDARYTYPES(const char* file, uint16_t count, HGLOBAL list);
/// `section` must be SectionIpxList.
int16_t UIUPDATEMEDIATYPEFLAGS(const char* file, uint16_t flag, int16_t devices, uint16_t section);

// The lists of an input file. These return a ListResult; an empty list has the handle 0.

// Arrays of tagNETADDR.
int16_t IGETALLSEGMENTSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLARPSUBNETSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLARPROUTERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLROUTERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
// Names one after another, each with its NUL.
int16_t IGETALLIPXSERVERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
int16_t IGETALLIPXBINDARYLISTFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list);
/// An array of tagDISCRANGE, and the number of addresses in them. The handle comes before the count.
int16_t IGETRANGELISTFROMINPUTFILE(const char* file, HGLOBAL* list, uint16_t* count, uint32_t* addresses);

// Each takes its reader's layout and a ListMode. Servers and routers already listed are not appended again.
int16_t IUPDATEINPUTFILESEGMENTS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEARPSUBNETS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEARPROUTERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEROUTERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILESERVERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILEBINDARYLIST(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
int16_t IUPDATEINPUTFILERANGEPING(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);

// The rest of an input file; 1 or 0 again.

/// `section` is SectionRouterList or SectionIpxList.
int16_t UIGETTOPOLOGYFLAG(const char* file, uint16_t* flag, uint16_t section);
int16_t UISETTOPOLOGYFLAG(const char* file, uint16_t flag, uint16_t section);
/// Deletes the keys made of the pattern's text before its last '%' and of nothing but digits after it.
int16_t UIDELETEALLENTRIES(const char* file, const char* section, const char* pattern);

// Blocks of tagDISCDEVICE. A copy has nested blocks of its own.

/// Copies the used records from index `first` on. Fails when there are none.
int16_t UICOPYOVERFLOWDEVICES(HGLOBAL source, uint16_t count, uint16_t first, HGLOBAL* copy,
                              uint16_t* copied);
/// Copies every record, used or not.
int16_t UICOPYDISCDEVICEHANDLEDATA(HGLOBAL* copy, uint16_t* copied, HGLOBAL source, uint16_t count);
}

}
