/* AGENTSET, the device configuration library: its records and exports. Compiles as C99 and as C++.
 *
 * Paths are the suite's: either separator, and "C:\\" or a bare file name for the suite's home
 * ($NORVESSA_HOME), whatever the current directory. Results of type int are 1 for success and 0 for failure
 * unless said otherwise. The dialog and the registration count are the suite's desktop's: a program of its
 * own that links this library has neither. The tables, the files and the block exports need no desktop. */
#ifndef NORVESSA_AGENTSET_H
#define NORVESSA_AGENTSET_H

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

#ifndef NORVESSA_INTERNAL
/* A message of the desktop's queues, which only the suite's own programs have. */
typedef struct MSG MSG;
#endif

#if defined(__cplusplus) && defined(NORVESSA_INTERNAL)
namespace norvessa::bootcfg {
#endif
#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* Posted to the window that opened the dialog with a record. lParam: the filled tagDEVSETUP, which the
     * receiver releases with free(). */
    WM_DEVICE_RECORD = 0x0400 + 17
};
/* The name of the message that is broadcast when the dialog has configured a device. */
#define WM_DEVICE_CONFIGURED_NAME "wm_Device_Configured"

enum { mostInterfaces = 3 };
enum { cfgNameFixed = 2 };
enum { hardwareEthernet = 2, hardwareTokenRing = 3 };
enum { classMultiInterface = 4, classWithoutValues = 5 };

#pragma pack(push, 1)
/* An address of zeros is one that is not given. */
typedef struct tagDEVSETUP {
    MacAddress mac[mostInterfaces] NV_ZERO;
    tagNETADDR ip[mostInterfaces] NV_ZERO;
    tagNETADDR ipx[mostInterfaces] NV_ZERO;
    int16_t moduleId NV_ZERO;
    uint8_t reserved86[9] NV_ZERO;
    NV_TEXT(imagePath, 64) NV_ZERO;
    NV_TEXT(templatePath, 128) NV_ZERO;
    NV_TEXT(cfgPath, 128) NV_ZERO;
    uint16_t usesIp NV_ZERO;
    uint16_t usesIpx NV_ZERO;
    uint16_t multiInterface NV_ZERO;
    uint16_t existing NV_ZERO; /* the dialog fills every field from the record */
    uint32_t reserved423 NV_ZERO;
    uint16_t cfgNameMode NV_ZERO; /* cfgNameFixed: the dialog shows the record's CFG name, read-only */
} tagDEVSETUP;

/* One module of marquel.ini [Module]. */
typedef struct tagSTATICMODULE {
    NV_TEXT(name, 10) NV_ZERO;
    NV_TEXT(description, 41) NV_ZERO;
    int16_t id NV_ZERO;
    int16_t moduleClass NV_ZERO;  /* classMultiInterface, classWithoutValues, or else one interface */
    int16_t hardwareType NV_ZERO; /* hardwareEthernet, or else token ring */
    int16_t unused NV_ZERO;
} tagSTATICMODULE;

/* One line of image.txt or module.txt. */
typedef struct tagMODULEVERSION {
    int16_t moduleId NV_ZERO;
    NV_TEXT(version, 10) NV_ZERO;
    NV_TEXT(imageFile, 13) NV_ZERO;
} tagMODULEVERSION;

typedef struct tagMODULEMAP {
    tagMODULEVERSION newest NV_ZERO;
    NV_TEXT(profileFile, 13) NV_ZERO; /* empty when no CFG template was found */
} tagMODULEMAP;
#pragma pack(pop)

/* Opens the modeless dialog in the caller's task. With a record, the result comes back as WM_DEVICE_RECORD
 * and NETBOOTD is restarted; with null, the dialog stores the device. An open dialog is only raised (0). In a
 * program outside the suite's desktop nothing could show or run the dialog, and this gives 0. */
int SPAWNCONFIGDEVICE(HWND caller, const tagDEVSETUP* record);
/* Writes module.txt: the rows of image.txt whose images lie in ROOTDIR. */
int CREATEMODULEVERSIONMAP(void);
/* The tagMODULEVERSION rows of a file in the suite directory. The caller frees the block, as with the next.
 */
HGLOBAL READMODULEVERSIONMAP(const char* fileName, uint16_t* count);
/* The tagSTATICMODULE rows of marquel.ini. */
HGLOBAL READSTATICMODULE(uint16_t* count);
/* A registered program gets the reports of the NETBOOTD on its desktop, and must acknowledge each. The count
 * is kept for each desktop, that is for each process: a program outside the suite that registers is counted
 * in its own process alone, where no NETBOOTD runs, and gets no reports. */
int REGISTERCONFIGDEVICE(HWND caller);
int UNREGISTERCONFIGDEVICE(HWND caller);
/* The number of programs registered on the caller's desktop. */
int GETREGISTEREDAPPS(void);
/* Stores the device in the device database, with the communities of its CFG file: each interface on the
 * record of its address (a new one when the address has none), which takes its MAC address. No other
 * address's record changes. An interface whose MAC address is all zeros is passed over, so a record without
 * any MAC stores nothing and still gives 1. 0 when the database could not be opened or locked, or refused a
 * change; nothing is then stored. */
int SAVEDEVICERECORD(const tagDEVSETUP* record);
/* Each buffer takes 20 characters and a NUL. A community that the file lacks is the default one. */
int BGETCOMMSTRINGFROMCFGFILE(const char* path, char* read, char* write, int mibDialect);
/* Kept for its callers; has no effect. */
int SAVEREADWRITECOMMSTR(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);
void VCENTERDIALOGBOX(HWND window);
/* Puts the communities in front of the file, as comments. The unnamed arguments are reserved. 0, and the file
 * as it was, when a community holds a line end or a Ctrl-Z, which would give the device a line of its own. */
int ADDINFOTOFILE(const char* path, const char*, const char* read, const char* write, int, int,
                  int mibDialect);
/* A tagMODULEMAP row for each module of module.txt: its newest version and the template for it. */
HGLOBAL HCREATEMODULEMAP(uint16_t* count);
/* WIN.INI [NETBOOTD] ProfileDir. Like BGETBOOTPTABNAME and BGETIMGPATH, this fails when the value does not
 * fit. */
int BGETCFGPATH(char* buffer, uint16_t size);
/* BootpFile, the boot table. */
int BGETBOOTPTABNAME(char* buffer, uint16_t size);
/* The trap receiver of the CFG files that are built from now on. */
void VSETSTATIONNETADDRESS(const tagNETADDR* address);
/* ROOTDIR. */
int BGETIMGPATH(char* buffer, uint16_t size);
/* 1 when the message was the dialog's and has been handled. */
int AGENTSETFILTERDLLMSG(const MSG* msg);
/* 1 when the six bytes start with one of the prefixes in marquel.ini. */
int ISQNDXMACADDR(const uint8_t* hardwareAddress);
/* Appends the text, creating the file. 0, or -1 on failure. */
int VWRITETOLOGFILE(const char* fileName, const char* text);

/* Reading the blocks that the exports above return. */

/* The block's bytes and, when `size` is not null, their number; null for a handle that names no block. Each
 * lock wants an unlock. */
void* LPLOCKCFGBLOCK(HGLOBAL block, uint32_t* size);
/* 1 while other locks remain. */
int UIUNLOCKCFGBLOCK(HGLOBAL block);
/* 0 for a handle that names no block. */
int UIFREECFGBLOCK(HGLOBAL block);

#ifdef __cplusplus
/* Every field at its place, so the suite's view of a record and a C caller's are the same bytes. */
static_assert(sizeof(tagDEVSETUP) == 429 && offsetof(tagDEVSETUP, mac) == 0 &&
                  offsetof(tagDEVSETUP, ip) == 18 && offsetof(tagDEVSETUP, ipx) == 51 &&
                  offsetof(tagDEVSETUP, moduleId) == 84 && offsetof(tagDEVSETUP, reserved86) == 86 &&
                  offsetof(tagDEVSETUP, imagePath) == 95 && offsetof(tagDEVSETUP, templatePath) == 159 &&
                  offsetof(tagDEVSETUP, cfgPath) == 287 && offsetof(tagDEVSETUP, usesIp) == 415 &&
                  offsetof(tagDEVSETUP, usesIpx) == 417 && offsetof(tagDEVSETUP, multiInterface) == 419 &&
                  offsetof(tagDEVSETUP, existing) == 421 && offsetof(tagDEVSETUP, reserved423) == 423 &&
                  offsetof(tagDEVSETUP, cfgNameMode) == 427,
              "tagDEVSETUP");
static_assert(sizeof(tagSTATICMODULE) == 59 && offsetof(tagSTATICMODULE, name) == 0 &&
                  offsetof(tagSTATICMODULE, description) == 10 && offsetof(tagSTATICMODULE, id) == 51 &&
                  offsetof(tagSTATICMODULE, moduleClass) == 53 &&
                  offsetof(tagSTATICMODULE, hardwareType) == 55 && offsetof(tagSTATICMODULE, unused) == 57,
              "tagSTATICMODULE");
static_assert(sizeof(tagMODULEVERSION) == 25 && offsetof(tagMODULEVERSION, moduleId) == 0 &&
                  offsetof(tagMODULEVERSION, version) == 2 && offsetof(tagMODULEVERSION, imageFile) == 12,
              "tagMODULEVERSION");
static_assert(sizeof(tagMODULEMAP) == 38 && offsetof(tagMODULEMAP, newest) == 0 &&
                  offsetof(tagMODULEMAP, profileFile) == 25,
              "tagMODULEMAP");
}
#endif
#if defined(__cplusplus) && defined(NORVESSA_INTERNAL)
}
#endif
#endif
