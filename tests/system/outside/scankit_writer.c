/* Settings of DISCOVER.INI from a program outside the suite, run several at once on one file.
 *   scankit_writer set SECTION KEY...    sets each key of the section to its own id, one export call each
 *   scankit_writer missing SECTION KEY... prints each key that does not read as its id
 *   scankit_writer values SECTION KEY     tries values that would end the line or the file
 *   scankit_writer servers FILE NAME...   appends each name to the input file's servers, one call each */
#include <norvessa/scankit.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    static const char* const values[] = {"a\x1A"
                                         "b",
                                         "a\rb", "a\nb", "a b"};
    char value[80];
    uint16_t section;
    int i;
    if (argc < 4)
        return 2;
    if (strcmp(argv[1], "servers") == 0) {
        for (i = 3; i < argc; ++i) {
            const HGLOBAL list = HALLOCDISCBLOCK(49);
            char* const names = (char*)LPLOCKDISCBLOCK(list, NULL);
            if (!names || strlen(argv[i]) > 48)
                return 1;
            strcpy(names, argv[i]);
            UIUNLOCKDISCBLOCK(list);
            if (IUPDATEINPUTFILESERVERS(argv[2], 1, list, ListAppend) != ListOk)
                return 1;
            UIFREEDISCBLOCK(list);
        }
        return 0;
    }
    section = (uint16_t)atoi(argv[2]);
    if (strcmp(argv[1], "values") == 0) {
        for (i = 0; i < (int)(sizeof values / sizeof *values); ++i) {
            const int result = UIUPDATEINIFILESTR(section, (uint16_t)atoi(argv[3]), values[i]);
            value[0] = 0;
            UIGETFROMINIFILESTR(section, (uint16_t)atoi(argv[3]), value, sizeof value);
            printf("%d [%s]\n", result, value);
        }
        return 0;
    }
    for (i = 3; i < argc; ++i) {
        if (strcmp(argv[1], "set") == 0 && UIUPDATEINIFILESTR(section, (uint16_t)atoi(argv[i]), argv[i]) != 1)
            return 1;
        if (strcmp(argv[1], "missing") == 0 &&
            (!UIGETFROMINIFILESTR(section, (uint16_t)atoi(argv[i]), value, sizeof value) ||
             strcmp(value, argv[i]) != 0))
            printf("%s\n", argv[i]);
    }
    return 0;
}
