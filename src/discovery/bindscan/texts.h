// BINDSCAN's titles, box texts and log lines.
#pragma once

#include <string_view>

namespace norvessa::bindscan::texts {

constexpr std::string_view title = "IPX Server";
constexpr std::string_view serverTitle = "IPX Server For Bindary Scan";
constexpr std::string_view errorCaption = "IPX Server Error";

constexpr std::string_view noWindow = "Unable To Create Window";
constexpr std::string_view noTimer = "IPX Server Set Timer Failed";
constexpr std::string_view usage = "Input File Not Specified. Usage: bindscan -fInputFile";
constexpr std::string_view apiFailed = "Windows API Failed";
constexpr std::string_view noMemory = "Memory Allocation Failed";
constexpr std::string_view pathTooLong = "INI File Name Exceeded Internal Buffer Size";
constexpr std::string_view completed = "Completed Discovering IPX Devices";

constexpr std::string_view device = "IPX Device. NetAddr:%-s, \tName:%s, \tDevType:%s \tTime:%s\n";
constexpr std::string_view duplicate =
    "IPX Device. NetAddr:%-s, \tName:%s, \tDevType:%s. Duplicate !!! \tTime:%s\n";
constexpr std::string_view requestFailed = "Config Request For %s Failed\n";
constexpr std::string_view requestSent = "\nConfig Request For %s Sent\n\n";

constexpr std::string_view attached = "\n\nCurrent File Server Attached To:%s\n\n";
constexpr std::string_view retrievingSegments =
    "Retrieving IPX Segments From :%s using Diagnostics Services\n";

constexpr std::string_view startTime = "Start Time\n";
constexpr std::string_view endTime = "End Time\n";
constexpr std::string_view hubsFollow = "Devices For Media Type Follow\n";
constexpr std::string_view endOfHubs = "End Of Devices For Media Type\n";
constexpr std::string_view configInitFailed = "Config Init Failed\n";
constexpr std::string_view configTimerFailed = "Config Set Timer Failed\n";

}
