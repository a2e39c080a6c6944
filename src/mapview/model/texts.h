// The texts that a map shows for its objects, links and time stamp.
#pragma once

#include "mapview/model/model.h"

namespace norvessa::mapview {

enum class Medium { Screen, Paper };

/// Empty for the unknown objects, which have no label.
std::string labelOf(const tagBRIDGEREC& bridge, Medium medium);
std::string labelOf(const tagSEGMENTREC& segment, Medium medium);
std::string labelOf(const tagSWITCHREC& object, Medium medium);

/// Two lines for a link through a hub, one for a ring, else none.
std::vector<std::string> linkLabelLines(const tagPORTREC& port, Medium medium);

std::string captionFor(std::string_view title);
/// "1:05:09 PM Monday, January 1", in local time.
std::string timeStampText(uint32_t timeStamp);

}
