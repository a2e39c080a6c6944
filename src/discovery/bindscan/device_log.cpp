// The lines of the device log.
#include "discovery/bindscan/device_log.h"

#include "discovery/scankit/blocks.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"

#include <fmt/printf.h>

namespace norvessa::bindscan {
namespace {

std::string timeOfDay() {
    return formatTime("%H:%M:%S");
}

std::string deviceLine(std::string_view format, const tagDISCDEVICE& record) {
    return fmt::sprintf(format, record.address.text(), escapeForLog(record.name.view()),
                        escapeForLog(record.deviceType.view()), timeOfDay());
}

}

void DeviceLog::open(std::string path) {
    path_ = std::move(path);
    if (!path_.empty() && !replaceFile(path_, ""))
        refuse();
}

void DeviceLog::plain(std::string_view text) const {
    write(timeOfDay().append(text));
}

void DeviceLog::device(std::string_view format, const tagDISCDEVICE& record) const {
    if (path_.empty())
        return;
    std::string entry = deviceLine(format, record);
    for (const tagDISCDEVICE& nested :
         scankit::recordsIn<tagDISCDEVICE>(record.nested, record.nestedCount).value_or(Records()))
        entry += "\t" + deviceLine(format, nested);
    write(entry);
}

void DeviceLog::server(std::string_view format, std::string_view name) const {
    write(fmt::sprintf(format, escapeForLog(name)));
}

void DeviceLog::write(std::string_view entry) const {
    if (!path_.empty() && !appendFile(path_, toTextMode(entry)))
        refuse();
}

void DeviceLog::refuse() const {
    if (!std::exchange(refused_, true))
        printError(fmt::format("bindscan: the device log {} cannot be written\n", path_));
}

}
