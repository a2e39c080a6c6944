/* PROBELNK's attribute table and record sizes, from a program outside the suite: probelnk_table TABLE NAME...
 * Looks each name up in the installed attribute table, then gives the sizes of the records that hold
 * pointers. */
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
    return 0;
}
