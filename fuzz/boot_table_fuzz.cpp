// Any text as a boot table. Every entry that is accepted must be found again and give a vendor area.
#include "bootcfg/server/boot_table.h"
#include "bootcfg/server/vendor_area.h"

using namespace norvessa;
using namespace norvessa::bootcfg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ServerLog log;
    BootTable table;
    table.load(asText({data, size}), log);
    for (const HostEntry& entry : table.entries())
        if (!table.findByName(entry.name) || ByteReader(dovend_rfc1048(entry, size)).u32Be() != rfc1048Cookie)
            std::abort();
    return 0;
}
