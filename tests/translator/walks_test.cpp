// Table walks: plain, range and packed.
#include "translator/requests.h"

namespace norvessa::test {
namespace {

// In both request forms the index is at byte 0, the range end at byte 1, the row count at byte 2
// and the rows from byte 3, so reading data from offset 2 gives the count first.
class Walks : public Translator {
protected:
    /// The input part: a 1-byte index, its range end, and the row count. A row is one byte.
    GlobalBlock walk(Operation operation, const char* input, uint16_t dataSize) {
        // Each value is 10 plus its index, so a returned byte tells which row it came from: 0x11
        // is 17, from index 7.
        agent.set("1.3.9.1.0=integer:10 1.3.9.1.7=integer:17 1.3.9.1.8=integer:18 1.3.9.1.9=integer:19");
        auto form =
            TemplateBuilder(operation, 3).rowCount(2, 1, 1).object(Indexed, column, Type::Integer, 0, 1);
        return makeRequest(form.index(Type::Integer, 0, 1).rangeEnd(Type::Integer, 1, 1), hex(input),
                           dataSize);
    }

    /// A packed row is an index byte, a 2-byte number and an IP address; the last two make a row of 7 bytes.
    GlobalBlock packedWalk(Operation operation, const char* input, uint16_t dataSize) {
        auto form =
            TemplateBuilder(operation, 3).rowCount(2, 1, 7, 7).object(Indexed, column, Type::Octets, 0, 0);
        form.index(Type::Integer, 0, 1)
            .rangeEnd(Type::Integer, 1, 1)
            .add({Column, 1, Type::ColumnInteger, 0, 0, 0, 1});
        // The last two numbers give offset and length within the packed row. The address goes to
        // output offset 2 and takes five bytes, a leading 01 and the four octets.
        form.add({Column, 0, Type::ColumnInteger, 0, 1, 1, 2})
            .add({Column, 0, Type::ColumnAddress, 2, 1, 3, 4});
        return makeRequest(form, hex(input), dataSize);
    }
};

TEST_F(Walks, EndAtTheEndOfTheMibOfTheRoomOrOfTheRange) {
    // Walk starts after the given index and ignores the range end, while RangeWalk includes both
    // ends: from 0 the first returns 17, 18 and 19, and 0 to 7 returns 10 and 17. A size of 3
    // gives MoreRows although no fourth row exists, since the room is full before the end is seen.
    // The EE must be overwritten by the count, even when that is 0.
    const struct {
        Operation operation;
        const char* input;
        uint16_t dataSize;
        Result result;
        const char* countAndRows;
    } cases[] = {
        {Operation::Walk, "00 00 EE", 9, Result::Success, "03 111213"},
        {Operation::Walk, "00 00 EE", 3, Result::MoreRows, "03 111213"},
        {Operation::Walk, "00 00 EE", 2, Result::MoreRows, "02 1112"},
        {Operation::Walk, "09 00 EE", 9, Result::NoSuchName, "00"},
        {Operation::RangeWalk, "00 07 EE", 9, Result::Success, "02 0A1100"},
        {Operation::RangeWalk, "07 08 EE", 9, Result::Success, "02 111200"},
        {Operation::RangeWalk, "08 07 EE", 9, Result::EmptyRange, "00"},
    };
    for (const auto& [operation, input, dataSize, result, expected] : cases) {
        SCOPED_TRACE(expected);
        GlobalBlock block = walk(operation, input, dataSize);
        EXPECT_EQ(ask(block), result);
        EXPECT_EQ(dataOf(block, 2, hex(expected).size()), hex(expected));
    }
}

TEST_F(Walks, EachStepIsSentOnceMoreAndNoMore) {
    // Only the second and fourth requests get an answer, so steps one and two succeed on their
    // repeat and step three loses both tries, which makes six requests.
    tamper = [&](SnmpMessage&) { return requests.size() == 2 || requests.size() == 4; };
    GlobalBlock block = walk(Operation::RangeWalk, "07 09 00", 9);
    headerOf(block).valueAreaReady = 0;
    EXPECT_EQ(ask(block), Result::TimedOut);
    EXPECT_EQ(requests.size(), 6u);
    EXPECT_EQ(dataOf(block, 2, 3), hex("02 1112")) << "the first row survives a lost first step";
}

TEST_F(Walks, ADataSizeBeyondTheBlockIsClampedToTheTrueRoom) {
    agent.set("@10.0.1.1 kxEnetTopAddr=10.0.1.1 kxEnetTopChassisType=12 kxEnetTopFlag=1\n"
              "@10.0.1.2 kxEnetTopAddr=10.0.1.2 kxEnetTopChassisType=2 kxEnetTopFlag=0");
    GlobalBlock block = makeServiceRequest(ServiceEthernetTopology, {}, 79, 79);
    EXPECT_EQ(ask(block), Result::MoreRows);
    EXPECT_EQ(dataOf(block, 26, 28), hex("0100 0000 010A000101000000000000 000000000000 0C 0000000000 01"));
}

TEST_F(Walks, PackedRowsAreUnpacked) {
    agent.set("1.3.9.1.1=octets:0101020A000001-0203040A000002 1.3.9.1.3=octets:0305060A000003");
    GlobalBlock block = packedWalk(Operation::PackedWalk, "00 00 00", 99);
    EXPECT_EQ(ask(block), Result::Success);
    // The number's bytes are swapped, 0102 to 0201. The 01 after it belongs to the address and is
    // not the index, as the row with index 3 has it too.
    EXPECT_EQ(dataOf(block, 2, 22), hex("03 0201010A000001 0403010A000002 0605010A000003"));

    const auto countAfter = [&](GlobalBlock request, Result expected) {
        EXPECT_EQ(ask(request), expected);
        return dataOf(request, 2, 1).at(0);
    };
    EXPECT_EQ(countAfter(packedWalk(Operation::PackedRangeWalk, "01 01 00", 99), Result::Success), 1);
    // The first value holds two rows, 14 bytes unpacked. In 13 bytes one would fit, yet none is
    // counted.
    EXPECT_EQ(countAfter(packedWalk(Operation::PackedWalk, "00 00 00", 13), Result::MoreRows), 0);
    agent.set("1.3.9.1.3=octets:0105060A000003");
    // The instance asked for moves on to 3, but the index inside its row is 1, which is no advance
    // on the rows already taken.
    EXPECT_EQ(countAfter(packedWalk(Operation::PackedWalk, "00 00 00", 9999), Result::NotIncreasing), 2)
        << "no advance";
    agent.set("1.3.9.1.1=octets:0101020A000001-FF");
    // The lone FF is too short for a row, but the complete row before it still counts.
    EXPECT_EQ(countAfter(packedWalk(Operation::PackedWalk, "00 00 00", 99), Result::ValueCut), 1);

    // An answer to the first step that repeats the name asked, with a row that leads back to it.
    tamper = [&](SnmpMessage& answer) {
        answer.bindings.at(0) = {requests.back().bindings.at(0).name,
                                 SnmpValue::octets(hex("0005060A000003"))};
        return true;
    };
    // Index 0 in the row would make the next step ask for the same name again, so a repeated name
    // has to end the walk.
    EXPECT_EQ(countAfter(packedWalk(Operation::PackedWalk, "00 00 00", 99), Result::Success), 0);
}

}
}
