// The RFC 1048 vendor area.
#include "bootcfg/server/vendor_area.h"

namespace norvessa::bootcfg {
namespace {

enum Tag : uint8_t {
    Pad,
    SubnetMask,
    TimeOffset,
    Gateways,
    TimeServers,
    NameServers,
    DomainServers,
    LogServers,
    CookieServers,
    LprServers,
    ResourceServers = 11,
    HostName,
    BootSize,
    End = 255
};
constexpr size_t optionHeader = 2;
constexpr uint64_t bootBlockSize = 512;

constexpr std::pair<Tag, AddressList HostEntry::*> serverLists[] = {
    {DomainServers, &HostEntry::domainServers},     {NameServers, &HostEntry::nameServers},
    {ResourceServers, &HostEntry::resourceServers}, {TimeServers, &HostEntry::timeServers},
    {LogServers, &HostEntry::logServers},           {LprServers, &HostEntry::lprServers},
    {CookieServers, &HostEntry::cookieServers}};

class OptionWriter {
public:
    explicit OptionWriter(VendorArea& area) : writer_(area) { writer_.u32Be(rfc1048Cookie); }

    /// Whole or not at all.
    bool add(uint8_t tag, ByteView value) {
        const bool fits = optionHeader + value.size() <= room();
        if (fits)
            writer_.u8(tag).u8(value.size()).bytes(value);
        return fits;
    }

    /// As many addresses as fit.
    void addList(Tag tag, const AddressList& addresses) {
        if (!addresses)
            return;
        ByteWriter value;
        for (const Ipv4 address : *addresses)
            if (optionHeader + value.position() + sizeof address <= room())
                value.u32Be(address);
        if (value.position() > 0)
            add(tag, value.data());
    }

    void addMark(Tag tag) {
        if (room() > 0)
            writer_.u8(tag);
    }

    void addGeneric(ByteView block) {
        for (ByteReader options(block); options.remaining() > 0;) {
            if (const uint8_t tag = options.u8(); tag == Pad)
                addMark(Pad);
            else if (const ByteView value = options.bytes(options.u8()); options.ok())
                add(tag, value);
        }
    }

private:
    size_t room() const { return sizeof(VendorArea) - writer_.position(); }

    ByteWriter writer_;
};

uint16_t bootBlocks(NumberOrAuto setting, uint64_t fileSize) {
    return std::min<uint64_t>(setting.automatic ? fileSize / bootBlockSize + 1 : setting.value, UINT16_MAX);
}

}

VendorArea dovend_rfc1048(const HostEntry& entry, uint64_t fileSize) {
    VendorArea area{};
    OptionWriter options(area);
    if (entry.timeOffset)
        options.add(TimeOffset, ByteWriter().u32Be(*entry.timeOffset).data());
    if (entry.subnetMask) {
        options.add(SubnetMask, ByteWriter().u32Be(*entry.subnetMask).data());
        options.addList(Gateways, entry.gateways);
    }
    if (entry.bootSize)
        options.add(BootSize, ByteWriter().u16Be(bootBlocks(*entry.bootSize, fileSize)).data());
    for (const auto& [tag, list] : serverLists)
        options.addList(tag, entry.*list);
    if (entry.sendName.value_or(false) && !options.add(HostName, asBytes(entry.name)))
        options.add(HostName, asBytes(entry.name.substr(0, entry.name.find('.'))));
    if (entry.options)
        options.addGeneric(*entry.options);
    options.addMark(End);
    return area;
}

}
