/* The four public headers together, in either language. */
#include <norvessa/agentset.h>
#include <norvessa/panelkit.h>
#include <norvessa/probelnk.h>
#include <norvessa/scankit.h>

int main(void) {
    tagNETADDR address = {FamilyIp, {10, 0, 0, 1}, {0}};
    return address.family == FamilyIp ? 0 : 1;
}
