// The layouts of the router requests.
#include "discovery/arpsweep/router_requests.h"

namespace norvessa::discovery::arp {
namespace {

constexpr uint16_t inputSize = 1024;
constexpr size_t valuesOffset = requestFormDataOffset + inputSize;
constexpr size_t rangeOffset = 13;
constexpr size_t mostRows = 255;
constexpr size_t macOffset = 2;
constexpr uint8_t makersOui[] = {0x0A, 0x3C, 0x7E};

struct Layout {
    size_t rowSize;
    size_t countOffset;
};

constexpr Layout layoutOf(uint16_t service) {
    return service == ServiceInterfaceTable    ? Layout{26, 35}
           : service == ServiceNetToMediaTable ? Layout{21, 39}
                                               : Layout{19, 43};
}

GlobalBlock build(const Context& context, const Router& router, Service service, uint16_t requestId,
                  ByteView range) {
    tagHPD header{.replyWindow = context.window,
                  .requestId = requestId,
                  .service = service,
                  .timeoutMs = timeoutField(std::chrono::seconds(context.settings.routerTimeoutSeconds)),
                  .valueOffset = valuesOffset,
                  .dataSize = static_cast<uint16_t>(mostRows * layoutOf(service).rowSize),
                  .target = router.address,
                  .inputSize = inputSize};
    header.community = router.community;
    GlobalBlock block = GlobalBlock::allocate(valuesOffset + header.dataSize);
    ByteWriter(block.lock().bytes()).record(header).seek(requestFormDataOffset + rangeOffset).bytes(range);
    return block;
}

std::vector<ByteReader> rowsOf(ByteView reply) {
    const Layout layout = layoutOf(ByteReader(reply).record<tagHPD>().service);
    std::vector<ByteReader> rows;
    ByteReader reader(reply, valuesOffset);
    for (int count = ByteReader(reply, requestFormDataOffset + layout.countOffset).u16();
         count > 0 && reader.remaining() >= layout.rowSize; --count)
        rows.emplace_back(reader.bytes(layout.rowSize));
    return rows;
}

}

GlobalBlock buildInterfaceRequest(const Context& context, const Router& router) {
    return build(context, router, ServiceInterfaceTable, router.requestId,
                 ByteWriter()
                     .record(tagNETADDR::fromIp(router.askFrom.value_or(anyAddress)))
                     .record(tagNETADDR::fromIp(broadcastAddress))
                     .data());
}

GlobalBlock hBuildArpTableRequest(const Context& context, const Router& router, const Subnet& subnet) {
    constexpr Ipv4 lastByte = 0xFF;
    constexpr uint16_t ipProtocol = 1;
    const Ipv4 mask = context.settings.mask.ip();
    const Ipv4 hostBits = (mask & -mask) - 1;
    ByteWriter range;
    const Ipv4 start = subnet.askFrom.value_or((subnet.address.ip() & ~lastByte) | 1);
    for (const Ipv4 bound : {start, subnet.address.ip() | hostBits | lastByte}) {
        range.u16(subnet.interfaceIndex);
        if (subnet.table == ServiceAddressTranslationTable)
            range.u16(ipProtocol);
        range.record(tagNETADDR::fromIp(bound));
    }
    return build(context, router, subnet.table, subnet.requestId, range.data());
}

bool hasRows(const tagHPD& reply) {
    return reply.result == XltrResult::Success || reply.result == XltrResult::MoreRows;
}

std::vector<tagARPIFACE> readInterfaces(ByteView reply) {
    std::vector<tagARPIFACE> interfaces;
    for (ByteReader& row : rowsOf(reply))
        interfaces.push_back({row.record<tagNETADDR>(), row.u16()});
    return interfaces;
}

ArpRows readArpRows(ByteView reply) {
    ArpRows rows;
    for (ByteReader& row : rowsOf(reply)) {
        row.seek(macOffset);
        const auto mac = row.record<MacAddress>();
        const auto address = row.record<tagNETADDR>();
        ++rows.count;
        rows.lastAddress = address.ip();
        if (std::equal(std::begin(makersOui), std::end(makersOui), mac.begin()))
            rows.makersDevices.push_back({address, mac});
    }
    return rows;
}

}
