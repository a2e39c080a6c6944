/* AGENTSET from a program outside the suite, in a home of the suite's own.
 * Lists the module map, then enters a device in the boot table that the boot server reads. */
#include <norvessa/agentset.h>

#include <stdio.h>

typedef char setupSize[sizeof(tagDEVSETUP) == 429 ? 1 : -1];
typedef char moduleMapSize[sizeof(tagMODULEMAP) == 38 ? 1 : -1];

int main(void) {
    uint16_t count = 0, i;
    char table[128];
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
    return VWRITETOLOGFILE(
               table, "outside|ht=ethernet|ha=0A3C7E000009|ip=10.0.0.9|hd=C:\\TFTP|bf=410h21.img\n") != 0;
}
