// AGENTSET, the device configuration library: its records and exports.
// Paths are suite paths. Results of type int are 1 for success and 0 for failure unless said otherwise.
#pragma once

#include "platform/windows.h"
#include "shared/net_address.h"

namespace norvessa::bootcfg {

/// Posted to the window that opened the dialog with a record. lParam: the filled tagDEVSETUP, which the
/// receiver releases with free().
constexpr MessageId WM_DEVICE_RECORD = WM_USER + 17;
/// Broadcast when the dialog has configured a device.
inline const MessageId wm_Device_Configured = registerWindowMessage("wm_Device_Configured");

constexpr size_t mostInterfaces = 3;
constexpr uint16_t cfgNameFixed = 2;
constexpr int16_t hardwareEthernet = 2, hardwareTokenRing = 3;
constexpr int16_t classMultiInterface = 4, classWithoutValues = 5;

#pragma pack(push, 1)
/// An address of zeros is one that is not given.
struct tagDEVSETUP {
    std::array<MacAddress, mostInterfaces> mac{};
    std::array<tagNETADDR, mostInterfaces> ip{};
    std::array<tagNETADDR, mostInterfaces> ipx{};
    int16_t moduleId = 0;
    uint8_t reserved86[9] = {};
    FixedText<64> imagePath;
    FixedText<128> templatePath;
    FixedText<128> cfgPath;
    uint16_t usesIp = 0;
    uint16_t usesIpx = 0;
    uint16_t multiInterface = 0;
    uint16_t existing = 0; ///< The dialog fills every field from the record.
    uint32_t reserved423 = 0;
    uint16_t cfgNameMode = 0; ///< cfgNameFixed: the dialog shows the record's CFG name, read-only.
};

struct tagSTATICMODULE {
    FixedText<10> name;
    FixedText<41> description;
    int16_t id = 0;
    int16_t moduleClass = 0;
    int16_t hardwareType = 0;
    int16_t unused = 0;
};

struct tagMODULEVERSION {
    int16_t moduleId = 0;
    FixedText<10> version;
    FixedText<13> imageFile;
};

struct tagMODULEMAP {
    tagMODULEVERSION newest;
    FixedText<13> profileFile;
};
#pragma pack(pop)
static_assert(sizeof(tagDEVSETUP) == 429 && offsetof(tagDEVSETUP, imagePath) == 95);
static_assert(sizeof(tagSTATICMODULE) == 59 && sizeof(tagMODULEVERSION) == 25 && sizeof(tagMODULEMAP) == 38);

extern "C" {

/// Opens the modeless dialog in the caller's task. With a record, the result comes back as WM_DEVICE_RECORD
/// and NETBOOTD is restarted; with null, the dialog stores the device. An open dialog is only raised (0).
int SPAWNCONFIGDEVICE(HWND caller, const tagDEVSETUP* record);
/// Writes module.txt: the rows of image.txt whose images lie in ROOTDIR.
int CREATEMODULEVERSIONMAP();
/// The tagMODULEVERSION rows of a file in the suite directory. The caller frees the block, as with the next.
HGLOBAL READMODULEVERSIONMAP(const char* fileName, uint16_t* count);
/// The tagSTATICMODULE rows of marquel.ini.
HGLOBAL READSTATICMODULE(uint16_t* count);
/// A registered program gets NETBOOTD's reports, and must acknowledge each.
int REGISTERCONFIGDEVICE(HWND caller);
int UNREGISTERCONFIGDEVICE(HWND caller);
/// The number of registered programs.
int GETREGISTEREDAPPS();
/// Stores the device in the device database, with the communities of its CFG file.
int SAVEDEVICERECORD(const tagDEVSETUP* record);
/// Each buffer takes 20 characters and a NUL. A community that the file lacks is the default one.
int BGETCOMMSTRINGFROMCFGFILE(const char* path, char* read, char* write, int mibDialect);
/// Kept for its callers; has no effect.
int SAVEREADWRITECOMMSTR(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);
void VCENTERDIALOGBOX(HWND window);
/// Puts the communities in front of the file, as comments. The unnamed arguments are reserved.
int ADDINFOTOFILE(const char* path, const char*, const char* read, const char* write, int, int,
                  int mibDialect);
/// A tagMODULEMAP row for each module of module.txt: its newest version and the template for it.
HGLOBAL HCREATEMODULEMAP(uint16_t* count);
/// ProfileDir. Like BGETBOOTPTABNAME and BGETIMGPATH, this fails when the value does not fit.
int BGETCFGPATH(char* buffer, uint16_t size);
/// BootpFile.
int BGETBOOTPTABNAME(char* buffer, uint16_t size);
/// The trap receiver of the CFG files that are built from now on.
void VSETSTATIONNETADDRESS(const tagNETADDR* address);
/// ROOTDIR.
int BGETIMGPATH(char* buffer, uint16_t size);
/// 1 when the message was the dialog's and has been handled.
int AGENTSETFILTERDLLMSG(const MSG* msg);
/// 1 when the six bytes start with one of the prefixes in marquel.ini.
int ISQNDXMACADDR(const uint8_t* hardwareAddress);
/// Appends the text. 0, or -1 on failure.
int VWRITETOLOGFILE(const char* fileName, const char* text);
}

}
