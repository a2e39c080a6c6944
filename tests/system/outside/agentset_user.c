/* AGENTSET from a program outside the suite, in a home of the suite's own.
 * Lists the module map, enters a device in the boot table that the boot server reads, writes a file by its
 * bare name, with communities that it reads back, and stores the device with that file as its CFG file. The
 * dialog needs the suite's desktop, so it does not open here. */
#include <norvessa/agentset.h>

#include <stdio.h>
#include <string.h>

typedef char setupSize[sizeof(tagDEVSETUP) == 429 ? 1 : -1];
typedef char moduleMapSize[sizeof(tagMODULEMAP) == 38 ? 1 : -1];

int main(void) {
    uint16_t count = 0, i;
    char table[128], read[21], write[21];
    const uint8_t mac[6] = {0x0A, 0x3C, 0x7E, 0x00, 0x00, 0x09}, address[4] = {10, 0, 0, 9};
    tagDEVSETUP device;
    const tagMODULEMAP* rows;
    HGLOBAL map;
    if (!CREATEMODULEVERSIONMAP() || !(map = HCREATEMODULEMAP(&count)))
        return 1;
    rows = (const tagMODULEMAP*)LPLOCKCFGBLOCK(map, NULL);
    for (i = 0; rows && i < count; ++i)
        printf("module %d %s %s %s\n", rows[i].newest.moduleId, rows[i].newest.version,
               rows[i].newest.imageFile, rows[i].profileFile);
    UIUNLOCKCFGBLOCK(map);
    UIFREECFGBLOCK(map);

    if (!BGETBOOTPTABNAME(table, sizeof table))
        return 1;
    printf("boot table %s\n", table);
    printf("dialog %d\n", SPAWNCONFIGDEVICE(1, NULL));
    if (VWRITETOLOGFILE(table,
                        "outside|ht=ethernet|ha=0A3C7E000009|ip=10.0.0.9|hd=C:\\TFTP|bf=410h21.img\n") ||
        VWRITETOLOGFILE("bare.cfg", "read-community \"r\"\r\nwrite-community \"w\"\r\n") ||
        !ADDINFOTOFILE("bare.cfg", NULL, "old", "older", 0, 0, 0) ||
        !BGETCOMMSTRINGFROMCFGFILE("bare.cfg", read, write, 0))
        return 1;
    printf("communities %s %s\n", read, write);

    memset(&device, 0, sizeof device);
    memcpy(device.mac[0], mac, sizeof mac);
    device.ip[0].family = FamilyIp;
    memcpy(device.ip[0].network, address, sizeof address);
    strcpy(device.cfgPath, "bare.cfg");
    printf("stored %d\n", SAVEDEVICERECORD(&device));
    return 0;
}
