// Telling the configuration programs about requests that failed.
#pragma once

#include "bootcfg/server/server.h"
#include "platform/memory.h"
#include "shared/config_request.h"

namespace norvessa::bootcfg {

/// All reports share one block, so each waits (a few seconds at most) until the last one has been read.
class FailureReports {
public:
    explicit FailureReports(const Server& server) : server_(server) {}

    /// False when there is no memory for the block.
    [[nodiscard]] bool ok() const { return static_cast<bool>(hDescReqBuf); }

    void VREPORTBOOTERROR(const MacAddress& hardware, uint8_t type, Ipv4 address, Ipv4 gateway,
                          std::string_view message, const VendorArea& vendorArea);
    void VREPORTTFTPERROR(const MacAddress& hardware, std::string_view fileName, std::string_view message,
                          Ipv4 address);

private:
    void post(const MacAddress& hardware, Ipv4 address, std::string_view message,
              const std::function<void(tagDESCREQ&)>& fillRest);

    const Server& server_;
    GlobalBlock hDescReqBuf = GlobalBlock::copyOf(bytesOf(tagDESCREQ{}));
};

}
