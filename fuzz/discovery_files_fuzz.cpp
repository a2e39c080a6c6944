// Any text as a discovery input file (the temporary copy that a server reads and the client extends) and,
// after the first NUL, as DISCOVER.INI's preferences. Every list is read, appended to itself and read again:
// each list that keeps repeats doubles, the others stay as they were.
#include "discovery/scankit/section.h"
#include "platform/files.h"
#include "platform/text.h"
#include "require.h"
#include "support/test_desktop.h"

using namespace norvessa;
using norvessa::fuzz::require;
using namespace norvessa::scankit;

namespace {

using Reader = int16_t(const char*, uint16_t*, HGLOBAL*);
using Writer = int16_t(const char*, uint16_t, HGLOBAL, uint16_t);

// A reader and the writer that appends to the same list. dropsRepeats tells which count to expect
// after an append, and names that the block is to be read by namesIn instead of as an array of
// tagNETADDR.
struct List {
    Reader* read;
    Writer* write;
    bool dropsRepeats;
    bool names = false;
};
constexpr List lists[] = {
    {IGETALLSEGMENTSFROMINPUTFILE, IUPDATEINPUTFILESEGMENTS, false},
    {IGETALLARPSUBNETSFROMINPUTFILE, IUPDATEINPUTFILEARPSUBNETS, false},
    {IGETALLARPROUTERSFROMINPUTFILE, IUPDATEINPUTFILEARPROUTERS, false},
    {IGETALLROUTERSFROMINPUTFILE, IUPDATEINPUTFILEROUTERS, true},
    {IGETALLIPXSERVERSFROMINPUTFILE, IUPDATEINPUTFILESERVERS, true, true},
    {IGETALLIPXBINDARYLISTFROMINPUTFILE, IUPDATEINPUTFILEBINDARYLIST, false, true},
};

struct ReadList {
    GlobalBlock block;
    uint16_t count = 0;
};

ReadList readList(Reader* read, const char* file) {
    HGLOBAL block = 0;
    uint16_t count = 0;
    // No entries must mean no block, and a block at least one entry; the later check for an empty
    // lock rests on this.
    require(read(file, &count, &block) == ListOk && (count == 0) == (block == 0));
    return {GlobalBlock(block), count};
}

// The reader of ranges has another signature, with a total of addresses besides, so it cannot
// stand in lists. That total is not checked.
ReadList readRanges(const char* file) {
    HGLOBAL block = 0;
    uint16_t count = 0;
    uint32_t addresses = 0;
    require(IGETRANGELISTFROMINPUTFILE(file, &block, &count, &addresses) == ListOk &&
            (count == 0) == (block == 0));
    return {GlobalBlock(block), count};
}

void appendToItself(const List& list, const char* file) {
    const ReadList before = readList(list.read, file);
    require(list.write(file, before.count, before.block.handle(), ListAppend) == ListOk);
    const ReadList after = readList(list.read, file);
    // Three entries must become six, or stay three where repeats are dropped, as each appended
    // entry is in the file already.
    require(after.count == (list.dropsRepeats ? before.count : 2 * before.count));
    // The old entries come first, unchanged.
    if (list.names) {
        const auto old = namesIn(before.block.handle(), before.count),
                   now = namesIn(after.block.handle(), after.count);
        require(old && now && std::ranges::equal(*old, std::span(*now).first(old->size())));
    } else {
        // An empty list has no block to lock and passes. Otherwise only the bytes of the old
        // entries are compared, and the appended ones behind them are left out.
        const Locked first = before.block.lock(), second = after.block.lock();
        const size_t used = before.count * sizeof(tagNETADDR);
        require(!first || std::ranges::equal(first.bytes().first(used), second.bytes().first(used)));
    }
}

void readPreferences(const char* file) {
    for (const uint16_t section : {SectionRangePref, SectionRouterPref, SectionIpxPref}) {
        HGLOBAL block = 0;
        require(IGETPREFERENCESFROMINIFILE(file, &block, section, nullptr) == 1);
        const GlobalBlock prefs(block);
        // The struct is copied out, but its handles still refer to blocks of their own, apart from
        // the one in prefs; the loop below wraps each in a temporary GlobalBlock to release it.
        const tagDISCPREFS read = *readBlock<tagDISCPREFS>(block);
        for (const HGLOBAL list :
             {read.macs, read.objectTypes, read.qndxDevices, read.qndxSubnets, read.otherDevices})
            GlobalBlock{list};
        uint16_t value = 0;
        for (const auto flag : {IGETPREFUPDATEINPUTFILEFLAG, IGETPREFDETDEVTYPEFLAG, IGETPREFUPDATEDBFLAG,
                                IGETPREFUPDATEDBONFAILFLAG, IGETPREFMEDIATYPEFLAG,
                                IGETPREFDEVICESFORMEDIATYPE, IGETPREFDETHOSTNAMEFLAG})
            flag(file, section, &value, nullptr);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The desktop outlives the single input, but both files are replaced at each call, so no text
    // carries over to the next.
    static test::TestDesktop desktop;
    static const std::string inputFile = suiteFile("disc1.tmp"), preferences = suiteFile("DISCOVER.INI");
    const std::string_view text = asText({data, size});
    // Without a NUL the split is the size and the preferences are empty. For "ab", NUL, "cd" it is
    // 2, and the preferences start at 3.
    const size_t split = std::min(text.find('\0'), text.size());
    require(replaceFile(inputFile, text.substr(0, split)));
    require(replaceFile(preferences, text.substr(std::min(split + 1, size))));

    readPreferences(preferences.c_str());
    for (const uint16_t section : {SectionRouterList, SectionIpxList}) {
        uint16_t flag = 0;
        UIGETTOPOLOGYFLAG(inputFile.c_str(), &flag, section);
    }
    // The lists share one file, so each is read from what the appends before it have written.
    for (const List& list : lists)
        appendToItself(list, inputFile.c_str());
    const ReadList ranges = readRanges(inputFile.c_str());
    require(IUPDATEINPUTFILERANGEPING(inputFile.c_str(), ranges.count, ranges.block.handle(), ListAppend) ==
            ListOk);
    require(readRanges(inputFile.c_str()).count == 2 * ranges.count);
    return 0;
}
