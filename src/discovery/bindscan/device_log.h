// The device log. Without a file name nothing is written.
#pragma once

#include "discovery/bindscan/settings.h"
#include "discovery/bindscan/texts.h"

namespace norvessa::bindscan {

class DeviceLog {
public:
    /// Empties the file.
    void open(std::string path);

    /// The time of day and the text.
    void plain(std::string_view text) const;
    /// The format is filled with address, name, device type and time, as far as it asks for them.
    void device(std::string_view format, const tagDISCDEVICE& record) const;
    void server(std::string_view format, std::string_view name) const;
    bool refused() const { return refused_; }

private:
    void write(std::string_view entry) const;
    void refuse() const;

    std::string path_;
    mutable bool refused_ = false; ///< Said once.
};

}
