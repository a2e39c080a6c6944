/* PANELKIT from a program outside the suite: the parts that need no popup server. */
#include <norvessa/panelkit.h>

#include <stdio.h>

/* Stops the build when one of three records has another size, by way of an array of size -1. The
   program then has a sparsely filled recorder record turned into a general request and prints the
   result, some ids and a handle. */
typedef char requestSize[sizeof(tagPANELKIT) == 390 ? 1 : -1];
typedef char recorderSize[sizeof(tagRECORDERPOPUP) == 222 ? 1 : -1];
typedef char locatorSize[sizeof(tagCOMPLOCATOR) == 52 ? 1 : -1];

int main(void) {
    tagRECORDERPOPUP record = {0};
    tagPANELKIT request;
    int16_t count;
    uint16_t first, taken;
    record.hwndOwner = 7;
    record.iInterval = -5;
    record.lZoomSelect = 1;
    record.abLocator.bSlot = 3;
    count = VVALIDATEPOPUPPARAM(&record, &request);
    printf("count %d, %s, type %d, interval %d, zoom %u to %u, options %08lX, value %.1f, slot %u\n", count,
           request.szIniFile, request.wType, request.iInterval, request.wZoomMin, request.wZoomMax,
           (unsigned long)request.lOptions, request.adValues[11], request.abLocator.bSlot);
    /* Fetched in statements of their own, because C does not fix the order in which printf's
       arguments are evaluated. */
    first = WGETNEXTID(0);
    taken = WGETNEXTID(1);
    printf("ids %u %u %u\n", first, taken, WGETNEXTID(0));
    printf("handle %08lX\n", (unsigned long)popupHandle(WGETNEXTID(0), PopupRecorder));
    return 0;
}
