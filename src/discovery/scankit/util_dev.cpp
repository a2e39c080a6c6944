// Copying blocks of discovered-device records.
#include "discovery/scankit/blocks.h"
#include "discovery/scankit/outputs.h"
#include "discovery/scankit/scankit.h"

namespace norvessa::scankit {
namespace {

/// Gives a copied record a nested block of its own. When that fails it is left without one.
bool copyNested(tagDISCDEVICE& record) {
    const uint16_t count = record.nestedCount;
    const HGLOBAL source = record.nested;
    record.nestedCount = record.nested = 0;
    if (count == 0 || source == 0)
        return true;
    if (const auto nested = recordsIn<tagDISCDEVICE>(source, count))
        record.nested = blockOf<tagDISCDEVICE>(*nested).release();
    record.nestedCount = record.nested != 0 ? count : 0;
    return record.nested != 0;
}

enum class OnFailedRecord { Keep, LeaveOut };

bool copyRecords(std::vector<tagDISCDEVICE> records, OnFailedRecord onFailure, HGLOBAL* copy,
                 uint16_t* copied) {
    GlobalBlock block = GlobalBlock::allocate(records.size() * sizeof(tagDISCDEVICE));
    if (!block)
        return false;
    const Locked locked = block.lock();
    ByteWriter writer(locked.bytes());
    for (tagDISCDEVICE& record : records)
        if (copyNested(record) || onFailure == OnFailedRecord::Keep)
            writer.record(record);
    return handOver(std::move(block), records.size(), copied, copy);
}

}

int16_t UICOPYOVERFLOWDEVICES(HGLOBAL source, uint16_t count, uint16_t first, HGLOBAL* copy,
                              uint16_t* copied) {
    auto records = recordsIn<tagDISCDEVICE>(source, count);
    if (!clearOutputs(copy, copied) || !records || first >= count)
        return 0;
    records->erase(records->begin(), records->begin() + first);
    std::erase_if(*records, [](const tagDISCDEVICE& record) { return record.address.empty(); });
    return copyRecords(std::move(*records), OnFailedRecord::LeaveOut, copy, copied);
}

int16_t UICOPYDISCDEVICEHANDLEDATA(HGLOBAL* copy, uint16_t* copied, HGLOBAL source, uint16_t count) {
    auto records = recordsIn<tagDISCDEVICE>(source, count);
    return clearOutputs(copy, copied) && records &&
           copyRecords(std::move(*records), OnFailedRecord::Keep, copy, copied);
}

}
