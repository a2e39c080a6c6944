/* SCANKIT's edges, from a program outside the suite: scankit_limits INPUT-FILE
 * Steps past the last address, and hands the writers entries and times that the readers could not give back.
 * The home must exist. */
#include <norvessa/scankit.h>

#include <stdio.h>
#include <string.h>

/* Feeds edge cases to SCANKIT and prints what comes back, leaving the verdict to whoever reads the
   output. It steps from addresses near the top of the range, then writes names, routers and a
   schedule and reads each back to show what was kept. Lists travel in blocks that are allocated,
   locked to be filled, unlocked, handed over and then freed by this program. The status is 2 for a
   wrong command line and 1 when the routers' block cannot be locked. */
static tagNETADDR ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    tagNETADDR address;
    memset(&address, 0, sizeof address);
    address.family = FamilyIp;
    address.network[0] = a;
    address.network[1] = b;
    address.network[2] = c;
    address.network[3] = d;
    return address;
}

static void next(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const tagNETADDR address = ip(a, b, c, d);
    tagNETADDR after = ip(9, 9, 9, 9);
    const int16_t result = UIGETNEXTADDR(&address, &after);
    printf("after %d.%d.%d.%d: %d", a, b, c, d, result);
    if (result)
        printf(" %d.%d.%d.%d", after.network[0], after.network[1], after.network[2], after.network[3]);
    printf("\n");
}

/* A block of one name, laid out as the name readers give it. */
static HGLOBAL oneName(const char* name) {
    /* At least 49 bytes, room for 48 characters and the closing zero, however short the name is. A
       name of 60 characters gets 61 bytes, so it reaches the writer uncut. */
    const HGLOBAL block = HALLOCDISCBLOCK(strlen(name) + 1 > 49 ? strlen(name) + 1 : 49);
    char* bytes = (char*)LPLOCKDISCBLOCK(block, NULL);
    if (bytes)
        strcpy(bytes, name);
    UIUNLOCKDISCBLOCK(block);
    return block;
}

typedef int16_t (*Writer)(const char* file, uint16_t count, HGLOBAL list, uint16_t mode);
typedef int16_t (*Reader)(const char* file, uint16_t* count, HGLOBAL* list);

/* Writes one name and says how many the reader then finds. */
static void writeName(const char* label, Writer write, Reader read, const char* file, const char* name) {
    const HGLOBAL names = oneName(name);
    /* Starts at 99, so a reader that leaves the count alone is told apart from one that finds
       nothing. */
    uint16_t count = 99;
    HGLOBAL list = 0;
    const int16_t result = write(file, 1, names, ListReplace);
    UIFREEDISCBLOCK(names);
    read(file, &count, &list);
    UIFREEDISCBLOCK(list);
    printf("%s of %u characters: %d, read back %u\n", label, (unsigned)strlen(name), result, count);
}

/* Gives UIUPDATEBINARYTYPES, which takes no mode, the shape of a Writer so that writeName can call
   it. */
static int16_t writePreferredTypes(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    (void)mode;
    return UIUPDATEBINDARYTYPES(file, count, list);
}

/* Fixes the section and leaves out the last argument, so that IGETPREFBINDARY fits Reader. */
static int16_t readPreferredTypes(const char* file, uint16_t* count, HGLOBAL* list) {
    return IGETPREFBINDARY(file, SectionIpxPref, count, list, NULL);
}

int main(int argc, char** argv) {
    const char* sixty = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH";
    const char* fortyEight = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUV";
    const tagNETADDR subnet = ip(10, 1, 2, 200), mask = ip(255, 255, 255, 192);
    tagNETADDR last, addresses[2];
    HGLOBAL block;
    uint16_t count = 99;
    HGLOBAL list = 0;
    int16_t interval, hour, minute;
    void* bytes;
    if (argc != 2)
        return 2;

    next(255, 254, 254, 253);
    next(255, 254, 254, 254);
    next(255, 255, 255, 254);
    next(255, 255, 255, 255);
    if (UIGETLASTADDR(&subnet, &mask, &last))
        printf("last of 10.1.2.200/26: %d.%d.%d.%d\n", last.network[0], last.network[1], last.network[2],
               last.network[3]);

    /* The lengths lie on both sides of a 49-byte slot: 48 characters and the zero just fill it, 60
       need 61 bytes. An empty name and one with a leading space follow. */
    writeName("server", IUPDATEINPUTFILESERVERS, IGETALLIPXSERVERSFROMINPUTFILE, argv[1], sixty);
    writeName("server", IUPDATEINPUTFILESERVERS, IGETALLIPXSERVERSFROMINPUTFILE, argv[1], fortyEight);
    writeName("server", IUPDATEINPUTFILESERVERS, IGETALLIPXSERVERSFROMINPUTFILE, argv[1], "");
    writeName("server", IUPDATEINPUTFILESERVERS, IGETALLIPXSERVERSFROMINPUTFILE, argv[1], " padded");
    writeName("type", IUPDATEINPUTFILEBINDARYLIST, IGETALLIPXBINDARYLISTFROMINPUTFILE, argv[1], sixty);
    writeName("preferred type", writePreferredTypes, readPreferredTypes, argv[1], sixty);

    /* A router and an empty address, which the file cannot hold. */
    addresses[0] = ip(10, 0, 0, 1);
    memset(&addresses[1], 0, sizeof addresses[1]);
    block = HALLOCDISCBLOCK(sizeof addresses);
    bytes = LPLOCKDISCBLOCK(block, NULL);
    if (!bytes)
        return 1;
    memcpy(bytes, addresses, sizeof addresses);
    UIUNLOCKDISCBLOCK(block);
    printf("routers: %d", IUPDATEINPUTFILEROUTERS(argv[1], 2, block, ListReplace));
    UIFREEDISCBLOCK(block);
    /* count still holds its 99 from the declaration, so a reading that does not set it shows as
       99. */
    IGETALLROUTERSFROMINPUTFILE(argv[1], &count, &list);
    UIFREEDISCBLOCK(list);
    printf(", read back %u\n", count);

    /* A schedule of 15 minutes, then a time of day that no reading takes. */
    printf("schedule %d", UIUPDATESCHEDULERDATA(15, -1, -1));
    printf(" %d", UIUPDATESCHEDULERDATA(-1, 25, 0));
    /* Read after both calls, so the output shows whether the second one disturbed the schedule of
       the first. */
    if (UIGETSCHEDULERDATA(&interval, &hour, &minute))
        printf(", read back %d %d %d", interval, hour, minute);
    printf("\n");
    return 0;
}
