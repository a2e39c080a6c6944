// The picture that stands in place of the log: NETBOOTD.BMP.
#pragma once

#include "platform/bytes.h"

namespace norvessa::bootcfg {

/// One bit for each pixel, the leftmost first. A clear bit is ink.
struct Logo {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    Bytes bits;
};

/// Without bits when the file is missing, damaged or not monochrome.
Logo readLogo();

}
