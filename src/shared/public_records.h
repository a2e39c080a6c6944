// The suite's own view of the four libraries' public headers.
//
// A public header includes this when the suite builds it (NORVESSA_INTERNAL), and then declares its records
// and exports in the library's namespace, where the handles, tagNETADDR, MacAddress and tagCOMPLOCATOR are
// the suite's own. Each of these has the same bytes as the plain C type that a program outside the suite sees
// in its place, so the records, declared once, are byte for byte the same on both sides; the headers'
// static_asserts hold their sizes for both.
#pragma once

#include "platform/bytes.h"
#include "platform/tasks.h"
#include "platform/types.h"
#include "shared/locator.h"

/// A text field of `size` bytes, NUL-terminated.
#define NV_TEXT(name, size) ::norvessa::FixedText<size> name

static_assert(sizeof(norvessa::tagNETADDR) == 11 && sizeof(norvessa::MacAddress) == 6);
static_assert(sizeof(norvessa::FixedText<27>) == 27 && alignof(norvessa::FixedText<27>) == 1);
