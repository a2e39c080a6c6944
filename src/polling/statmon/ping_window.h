// The PING window: answers echo request blocks as the translator answers SNMP ones.
#pragma once

#include "polling/statmon/context.h"

namespace norvessa::polling {

class PingWindow {
public:
    LRESULT LPINGPROCESSPROC(const MSG& msg);

private:
    XltrResult echo(const tagHPD& header);

    /// The addresses being echoed. An echo dispatches messages while it waits, so several can be.
    std::vector<tagNETADDR> transactions_;
};

}
