// AGNTBOOK's describe dialog: the name, communities, time-out and poll settings of a map object.
#pragma once

#include "services/devdb/agntbook.h"

namespace norvessa::inline services {

enum DescribeControl : uint16_t {
    DescribeAddress = 2002,
    DescribeName,
    DescribeReadCommunity,
    DescribeWriteCommunity,
    DescribeTimeout,
    DescribePollInterval,
    DescribePollMethod,
};

/// Opens the modeless dialog and returns its window. OK stores the values and broadcasts WM_QNDX_DB_CHANGE
/// with the kind of the template: GENERIC_LEVRAY_DESC, GENERIC_SEGMENT_DESC, GENERIC_BRIDGE_DESC or
/// GENERIC_SWITCH_DESC. `name` is offered when the database has none.
HWND vOpenDescDialog(HWND owner, std::string_view templateName, const tagNETADDR& address,
                     std::string_view name);

/// Handles the message and returns true when it is for a describe dialog. dispatchMessage does the same.
bool bIsDescDlgMessage(const MSG& msg);

}
