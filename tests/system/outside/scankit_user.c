/* SCANKIT from a program outside the suite: scankit_user INPUT-FILE
 * Steps through addresses, then reads and extends the input file's lists through the block exports. */
#include <norvessa/scankit.h>

#include <stdio.h>
#include <string.h>

/* What this program sees is what the library writes. */
typedef char deviceRecordSize[sizeof(tagDISCDEVICE) == 129 ? 1 : -1];
/* A record of another size would make this an array of size -1, which does not compile, so a
   changed layout or packing is caught before the program runs. */
typedef char rangeSize[sizeof(tagDISCRANGE) == 22 ? 1 : -1];
typedef char preferencesSize[sizeof(tagDISCPREFS) == 64 ? 1 : -1];

static void printAddress(const char* label, const tagNETADDR* address) {
    printf("%s %d.%d.%d.%d\n", label, address->network[0], address->network[1], address->network[2],
           address->network[3]);
}

/* Returns 2 for a wrong command line and 1 at the first step that fails; the lines printed until
   then show how far it came. */
int main(int argc, char** argv) {
    tagNETADDR first, last, next;
    HGLOBAL list = 0, servers = 0;
    uint16_t count = 0;
    uint32_t total = 0, size = 0;
    const tagDISCRANGE* ranges;
    char* names;
    char line[] = "  -g0 -fLIST  ";
    char token[8];
    if (argc != 2)
        return 2;

    /* The ends are given in falling order, and the two lines printed next show which one the
       library takes as the first. */
    if (!UIGETNETADDRRANGE(&first, &last, "10.0.0.9-10.0.0.1"))
        return 1;
    printAddress("first", &first);
    printAddress("last", &last);
    printf("in the range %lu\n", (unsigned long)ULGETDEVICESINTHERANGE(&first, &last));
    if (!UIGETNETADDRRANGE(&first, &last, "10.0.0.254") || !UIGETNEXTADDR(&first, &next))
        return 1;
    printAddress("after 10.0.0.254", &next);
    if (!UIPARSESTRING(line, "-f", token, sizeof token))
        return 1;
    printf("-f gives %s\n", token);

    if (IGETRANGELISTFROMINPUTFILE(argv[1], &list, &count, &total) != ListOk)
        return 1;
    ranges = (const tagDISCRANGE*)LPLOCKDISCBLOCK(list, &size);
    printf("%u ranges of %lu addresses in %lu bytes\n", count, (unsigned long)total, (unsigned long)size);
    /* The second range is read only when the block could be locked and the count says that it
       exists. */
    if (ranges && count > 1)
        printAddress("second range ends at", &ranges[1].last);
    UIUNLOCKDISCBLOCK(list);
    UIFREEDISCBLOCK(list);

    servers = HALLOCDISCBLOCK(2 * 49);
    names = (char*)LPLOCKDISCBLOCK(servers, NULL);
    if (!names)
        return 1;
    strcpy(names, "MAIN");
    /* Names follow each other without padding: MAIN and its zero take bytes 0 to 4, so NEW starts
       at 5 and not at 49. The block's 98 bytes are simply room enough. */
    strcpy(names + 5, "NEW");
    UIUNLOCKDISCBLOCK(servers);
    printf("append %d\n", IUPDATEINPUTFILESERVERS(argv[1], 2, servers, ListAppend));
    UIFREEDISCBLOCK(servers);
    if (IGETALLIPXSERVERSFROMINPUTFILE(argv[1], &count, &list) != ListOk ||
        !(names = LPLOCKDISCBLOCK(list, NULL)))
        return 1;
    /* Stepping over one name and its zero reaches the second name, which is the last only if the
       file now lists two servers. */
    printf("%u servers, the last %s\n", count, names + strlen(names) + 1);
    UIUNLOCKDISCBLOCK(list);
    if (!UIFREEDISCBLOCK(list))
        return 1;
    /* A freed handle names nothing any more, and an empty block is refused. */
    size = 1;
    /* A statement of its own, since the printf below reads size and C does not fix the order of
       its arguments. size starts at 1 so that a reset to 0 can be seen. */
    names = LPLOCKDISCBLOCK(list, &size);
    printf("stale %d %lu %d %d, empty %u\n", names != NULL, (unsigned long)size, UIUNLOCKDISCBLOCK(list),
           UIFREEDISCBLOCK(list), HALLOCDISCBLOCK(0));
    return 0;
}
