// Packing and unpacking node data.
#include "shared/node_data.h"

namespace norvessa::inline shared {

uint16_t uiGetNodeRecsPerBlock(uint16_t keysPerRecord) {
    constexpr size_t subBlockSize = 16384;
    return static_cast<uint16_t>(
        std::max<size_t>(1, subBlockSize / (sizeof(tagNODEHEADER) + keysPerRecord * sizeof(tagNETADDR))));
}

GlobalBlock packNodeData(const std::vector<NodeRecord>& records, bool cutShort) {
    tagNODEDATA header{static_cast<uint16_t>(std::min<size_t>(records.size(), UINT16_MAX)), cutShort};
    for (const NodeRecord& record : records)
        header.keysPerRecord = std::max<size_t>(+header.keysPerRecord, record.keys.size());
    const size_t perBlock = uiGetNodeRecsPerBlock(header.keysPerRecord);
    GlobalBlock block =
        GlobalBlock::allocate(sizeof header + (header.records / perBlock + 1) * sizeof(HGLOBAL));
    const Locked locked = block.lock();
    ByteWriter handles(locked.bytes());
    handles.record(header);
    for (size_t first = 0; first < header.records; first += perBlock) {
        ByteWriter part;
        for (size_t i = first; i < std::min<size_t>(first + perBlock, header.records); ++i) {
            part.record(records[i].header);
            for (size_t key = 0; key < header.keysPerRecord; ++key)
                part.record(key < records[i].keys.size() ? records[i].keys[key] : tagNETADDR{});
        }
        const HGLOBAL subBlock = GlobalBlock::copyOf(part.data()).release();
        handles.u16(subBlock);
        attachBlock(block.handle(), subBlock);
    }
    return block;
}

bool isNodeDataCutShort(HGLOBAL nodeData) {
    const Locked block(nodeData);
    return ByteReader(block.bytes()).record<tagNODEDATA>().cutShort != 0;
}

std::vector<NodeRecord> unpackNodeData(HGLOBAL nodeData) {
    const Locked block(nodeData);
    ByteReader handles(block.bytes());
    const auto header = handles.record<tagNODEDATA>();
    const size_t perBlock = uiGetNodeRecsPerBlock(header.keysPerRecord);
    std::vector<NodeRecord> records;
    for (size_t first = 0; first < header.records; first += perBlock) {
        const Locked subBlock(handles.u16());
        ByteReader reader(subBlock.bytes());
        for (size_t i = first; i < std::min<size_t>(first + perBlock, header.records) && reader.ok(); ++i) {
            NodeRecord record{reader.record<tagNODEHEADER>()};
            for (size_t key = 0; key < header.keysPerRecord && reader.ok(); ++key)
                if (const auto address = reader.record<tagNETADDR>(); !address.empty())
                    record.keys.push_back(address);
            if (reader.ok() && record.header.skipped == 0)
                records.push_back(std::move(record));
        }
    }
    return records;
}

}
