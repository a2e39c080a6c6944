/* PROBELNK's attribute table and record sizes, from a program outside the suite: probelnk_table TABLE NAME...
 * Looks each name up in the installed attribute table, gives the sizes of the records that hold pointers, and
 * tries a request longer than a message may be. */
#include <norvessa/probelnk.h>

#include <stdio.h>
#include <string.h>

/* The id of an attribute in the table's lines "ID SUBID NAME TYPE"; 0 when it is not there. */
static int idOf(FILE* table, const char* name) {
    char line[256], listed[128];
    int id, subId;
    rewind(table);
    while (fgets(line, sizeof line, table))
        if (sscanf(line, "%d %d %127s", &id, &subId, listed) == 3 && strcmp(listed, name) == 0)
            return id;
    return 0;
}

/* A GET of 72 names whose instances are long: a message of more than 4,096 bytes, which is not sent. */
static int getOfLongNames(void) {
    static tagNAMEVALUE names;
    static uint32_t instance[15];
    tagPROBETARGET target;
    int i;
    memset(&target, 0, sizeof target);
    strcpy(target.host, "127.0.0.1");
    for (i = 0; i < 15; ++i)
        instance[i] = 0xFFFFFFFFu;
    names.count = NV_MAX_ENTRIES;
    for (i = 0; i < NV_MAX_ENTRIES; ++i) {
        names.entries[i].attribute = ATTR_channelDescription;
        names.entries[i].instanceCount = 15;
        names.entries[i].instance = instance;
    }
    return _SNMP_INITILIZE() ? _SNMP_GET(NULL, &names, NULL, &target) : -1;
}

int main(int argc, char** argv) {
    int i;
    FILE* table;
    if (argc < 2 || !(table = fopen(argv[1], "r")))
        return 2;
    for (i = 2; i < argc; ++i)
        printf("%s %d\n", argv[i], idOf(table, argv[i]));
    fclose(table);
    printf("sysName %d\n", ATTR_sysName);
    printf("sizes %u %u %u %u %u\n", (unsigned)sizeof(tagNVENTRY), (unsigned)sizeof(tagNAMEVALUE),
           (unsigned)sizeof(tagFILTERADDR), (unsigned)sizeof(tagCHANNELGROUP),
           (unsigned)sizeof(tagCHANNELDESC));
    printf("long get %d\n", getOfLongNames());
    return 0;
}
