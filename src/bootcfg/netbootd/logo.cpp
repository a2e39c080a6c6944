// Reading the logo.
#include "bootcfg/netbootd/logo.h"

#include "platform/files.h"

namespace norvessa::bootcfg {
namespace {

#pragma pack(push, 1)
struct BitmapHeader {
    uint16_t type, width, height, bytesPerLine;
    uint8_t planes, bitsPerPixel;
    uint32_t unusedPointer;
};
#pragma pack(pop)
static_assert(sizeof(BitmapHeader) == 14);
constexpr size_t headerOffset = 2;

}

Logo readLogo() {
    const std::string file = readFile(searchFile("NETBOOTD.BMP").value_or("")).value_or("");
    ByteReader reader(asBytes(file), headerOffset);
    const auto header = reader.record<BitmapHeader>();
    const ByteView bits = reader.bytes(size_t{header.bytesPerLine} * header.height);
    if (!reader.ok() || header.planes != 1 || header.bitsPerPixel != 1 ||
        header.width > header.bytesPerLine * 8)
        return {};
    return {header.width, header.height, header.bytesPerLine, toBytes(bits)};
}

}
