/* PROBELNK from C: probelnk_example COMMUNITY HOST...
 * Asks each host for its name and for the object after it, then waits for one trap.
 * Set RERUVARAZ (to any folder), or the library ignores the parameters given here. */
#include <norvessa/probelnk.h>

#include <stdio.h>

static int finished;

static void print(const tagREQKEY* key, uint16_t kind, const tagNAMEVALUE* values,
                  const tagPROBETARGET* target, uint32_t timeStamp, uint16_t done) {
    const tagNVENTRY* first = &values->entries[0];
    const char* what = !key ? "trap" : kind == REQUEST_GET ? "get" : "getnext";
    (void)timeStamp;
    if (!done)
        printf("%s %s: no answer\n", target->host, what);
    else if (first->type == NV_TEXT)
        printf("%s %s: attribute %d is %s\n", target->host, what, first->attribute, first->value.text);
    else
        printf("%s %s: no text\n", target->host, what);
    finished = 1;
}

/* Callbacks run inside _SNMP_WAIT_FOR_DATA. */
static void awaitCallback(void) {
    for (finished = 0; !finished;)
        _SNMP_WAIT_FOR_DATA();
    fflush(stdout);
}

int main(int argc, char** argv) {
    tagNAMEVALUE names = {.count = 1, .entries = {{.attribute = ATTR_sysName}}};
    if (argc < 3 || !_SETSNMPPARAMS(argv[1], "example", "1", "1") || !_SNMP_INITILIZE())
        return 2;
    for (int i = 2; i < argc; ++i) {
        tagPROBETARGET target = {.interfaceIndex = 1};
        snprintf(target.host, sizeof target.host, "%s", argv[i]);
        if (_SNMP_GET(print, &names, NULL, &target))
            awaitCallback();
        if (_SNMP_GETNEXT(print, &names, NULL, &target))
            awaitCallback();
    }
    if (!_SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(print))
        return 1;
    puts("listening");
    fflush(stdout);
    awaitCallback();
    return !_SNMP_CLOSE_CONN();
}
