// Attaching to a file server, and turning its bindery objects into records.
#pragma once

#include "discovery/bindscan/run.h"

namespace norvessa::bindscan {

/// A connection for as long as this lives. One that was there before stays afterwards.
class Attachment {
public:
    Attachment(netware::Bindery& bindery, std::string_view name, const tagNETADDR& address = {})
        : bindery_(bindery), result_(bindery.attach(name, connection_, address)) {}
    Attachment(const Attachment&) = delete;
    ~Attachment() {
        if (result_ == netware::AttachedNow)
            bindery_.detach(connection_);
    }

    bool ok() const { return result_ == netware::AttachedNow || result_ == netware::AlreadyAttached; }
    std::string serverName() const { return bindery_.fileServerName(connection_); }

private:
    netware::Bindery& bindery_;
    netware::Connection connection_ = 0;
    netware::AttachResult result_;
};

struct ScanLimits {
    size_t objects;                   ///< How many are examined.
    const Networks* filter = nullptr; ///< Null: every network.
    size_t perNetwork = SIZE_MAX;
};

/// Goes on after `lastObject` in the current server's bindery. That is walkStart again once the scan has
/// ended.
Records scanObjects(const Run& run, uint16_t type, uint32_t& lastObject, const ScanLimits& limits);

}
