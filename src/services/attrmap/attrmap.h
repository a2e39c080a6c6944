/* ATTRMAP: attribute ids to and from names, tables, object identifiers and types. Compiles as C.
 * The attributes are listed in data/attributes.txt. A scalar's identifier includes its ".0". */
#ifndef NORVESSA_ATTRMAP_H
#define NORVESSA_ATTRMAP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { FDT_UNKNOWN, FDT_INTEGER, FDT_TEXT, FDT_ENUM, FDT_OID, FDT_COUNTER, FDT_TICKS, FDT_OCTETS };

/* Each gives 0 or null for what is unknown. Texts stay valid for good. */
uint16_t _FDT_NAME_TO_ID(const char* name);
const char* _FDT_ID_TO_TABLE_NAME(uint16_t id);
const char* _FDT_ID_TO_OID(uint16_t id);
int _FDT_ID_TO_TYPE(uint16_t id);
/* The attribute that a dotted identifier, with or without an instance, belongs to. */
uint16_t _FDT_OID_TO_ID(const char* oid);
/* The rest of `oid` after the attribute's own identifier, from its dot on; empty when there is none. */
const char* _FDT_OID_TO_OIDINST(const char* oid);

#ifdef __cplusplus
}
#endif
#endif
