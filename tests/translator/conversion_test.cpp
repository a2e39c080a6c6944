// Values and instances in all four directions.
#include "translator/requests.h"

namespace norvessa::test {
namespace {

const SnmpValue someOid = SnmpValue::objectId({1, 3, 0x10002});

TEST_F(Translator, AnswersAreStoredByType) {
    const struct {
        Type type;
        SnmpValue value;
        const char* field; // Its length is the field's size; it starts out as EE bytes.
        Result result = Result::Success;
    } cases[] = {
        {Type::Integer, SnmpValue::integer(-128), "80"},
        {Type::Integer, SnmpValue::integer(200), "EE", Result::IntegerTooLarge},
        {Type::Enumeration, SnmpValue::integer(1), "EEEEEE", Result::BadIntegerWidth},
        {Type::Unsigned, SnmpValue::integer(200), "C8"},
        {Type::Counter, SnmpValue::integer(200), "EE", Result::WrongType},
        {Type::Counter, {SnmpTag::Counter, 70000}, "EEEE", Result::IntegerTooLarge},
        {Type::Gauge, {SnmpTag::Gauge, 0xFFFFFFFE}, "FEFFFFFF"},
        {Type::TimeTicks, {SnmpTag::TimeTicks, 258}, "0201"},
        {Type::Octets, SnmpValue::text("abc"), "6162", Result::ValueCut},
        {Type::Mac, SnmpValue::text("a"), "61EE"},
        {Type::Text, SnmpValue::text("abc"), "616200", Result::ValueCut},
        {Type::Address, SnmpValue::ipAddress(0x0A000107), "01 0A000107 EEEEEEEEEEEE"},
        {Type::Address, SnmpValue::text("0123456789"), "02 30313233343536373839"},
        {Type::Address, SnmpValue::text("012345"), "EE 303132333435 00000000", Result::ValueCut},
        {Type::ShortOid, someOid, "0300 0100 0300 0200"},
        {Type::ShortOid, someOid, "0300 EEEE EEEE", Result::OidTooLong},
        {Type::CountedOid, someOid, "0800 0300 0100 0300 0200 EEEE"},
        {Type::CountedLongOid, someOid, "1000 0300 01000000 03000000 02000100 EEEEEEEE EEEEEEEE"},
        {Type::Opaque, SnmpValue::octets(hex("9F78"), SnmpTag::Opaque), "0200 0200 9F78"},
        {Type::Counted, SnmpValue::text("abc"), "0200 0200 6162", Result::ValueCut},
        {Type::CountedText, SnmpValue::text("abc"), "0300 0200 616200", Result::ValueCut},
        {Type::OpaqueToSend, SnmpValue::text("a"), "EE", Result::UnusableType},
    };
    for (const auto& [type, value, field, result] : cases) {
        SCOPED_TRACE(field);
        const uint16_t size = hex(field).size();
        agent.objects[joinOid(column, {0})] = value;
        GlobalBlock block =
            makeRequest(TemplateBuilder(Operation::Get, 0).object(Scalar, column, type, 0, size), {}, size,
                        Bytes(size, 0xEE));
        EXPECT_EQ(ask(block), result);
        EXPECT_EQ(dataOf(block, 0, size), hex(field));
    }
}

TEST_F(Translator, FieldsAreSentByType) {
    const struct {
        Type type;
        const char* field;
        std::optional<SnmpValue> sent;
    } cases[] = {
        {Type::Integer, "FE", SnmpValue::integer(-2)},
        {Type::Integer, "000000", std::nullopt},
        {Type::Gauge, "FEFF", SnmpValue{SnmpTag::Gauge, 65534}},
        {Type::Address, "01 0A000107", SnmpValue::ipAddress(0x0A000107)},
        {Type::Address, "02 30313233343536373839", SnmpValue::text("0123456789")},
        {Type::Address, "00 0A000107", std::nullopt},
        {Type::AddressOctets, "01 61626364 65", SnmpValue::text("abcd")},
        {Type::Text, "6162 00 63", SnmpValue::octets(hex("616200"))},
        {Type::ShortOid, "0200 0100 0300", SnmpValue::objectId({1, 3})},
        {Type::CountedOid, "0000 0900 0100", std::nullopt},
        {Type::CountedLongOid, "0000 0300 01000000 03000000 02000100", someOid},
        {Type::OpaqueToSend, "0000 0900 61", SnmpValue::octets(hex("61"), SnmpTag::Opaque)},
        {Type::Counted, "0000 0100 6162", SnmpValue::text("a")},
        {Type::Unusable, "00", std::nullopt},
    };
    community = "selvane";
    agent.onSet = [](auto&&...) { return ErrorNone; };
    for (const auto& [type, field, sent] : cases) {
        SCOPED_TRACE(field);
        const uint16_t size = hex(field).size();
        requests.clear();
        EXPECT_EQ(ask(makeRequest(TemplateBuilder(Operation::Set, 0).object(Scalar, column, type, 0, size),
                                  {}, size, hex(field))),
                  sent ? Result::Success : Result::BindingFailed);
        EXPECT_EQ(requests.empty() ? std::nullopt : std::optional(requests[0].bindings.at(0).value), sent);
    }
}

TEST_F(Translator, ALengthFieldGivesAndReceivesTheLength) {
    const auto form = [&](Operation operation) {
        return TemplateBuilder(operation, 0)
            .object(Scalar, column, Type::Octets, 0, 4)
            .add({Length, 0, {}, 4, 1});
    };
    community = "selvane";
    agent.set("1.3.9.1.0=text:old");
    EXPECT_EQ(ask(makeRequest(form(Operation::Set), {}, 5, hex("61626364 05"))), Result::BindingFailed);
    EXPECT_EQ(ask(makeRequest(form(Operation::Set), {}, 5, hex("61626364 02"))), Result::Success);
    GlobalBlock block = makeRequest(form(Operation::Get), {}, 5);
    EXPECT_EQ(ask(block), Result::Success);
    EXPECT_EQ(dataOf(block, 0, 5), hex("61620000 02"));
}

TEST_F(Translator, IndexFieldsMakeInstances) {
    const struct {
        Type type;
        uint16_t size;
        const char* field;
        Oid instance;
        Result result = Result::NoSuchName;
    } cases[] = {
        {Type::Integer, 2, "0201", {258}},
        {Type::Octets, 2, "0201", {2, 1}},
        {Type::Text, 7, "312E322E333000", {1, 2, 30}},
        {Type::Address, 11, "01 0A000107 FFFFFFFFFFFF", {10, 0, 1, 7}},
        {Type::ShortOid, 2, "0100 0001", {1, 256}},
        {Type::Counted, 4, "02 070809", {2, 7, 8}},
        {Type::CountedImplied, 4, "02 070809", {7, 8}},
        {Type::Counted, 2, "09 07", {}, Result::OutOfBounds},
        {Type::Integer, 3, "000000", {}, Result::UnusableType},
        {Type::Gauge, 1, "00", {}, Result::BadIndexType},
    };
    for (const auto& [type, size, field, instance, result] : cases) {
        SCOPED_TRACE(field);
        requests.clear();
        const auto form = TemplateBuilder(Operation::Get, hex(field).size())
                              .object(Indexed, column, Type::Integer, 0, 4)
                              .index(type, 0, size);
        EXPECT_EQ(ask(makeRequest(form, hex(field), 4)), result);
        EXPECT_EQ(requests.empty() ? column : requests[0].bindings.at(0).name, joinOid(column, instance));
    }
}

TEST_F(Translator, InstancesOfAWalkGoBackIntoTheIndexFields) {
    const struct {
        Type type;
        Oid instance;
        const char* field;
        Result result = Result::Success;
    } cases[] = {
        {Type::Integer, {258}, "0201"},
        {Type::Integer, {256}, "00", Result::IntegerTooLarge},
        {Type::Octets, {1, 256}, "0100", Result::NotOctets},
        {Type::Octets, {1}, "0100", Result::InstanceTooShort},
        {Type::Text, {7, 70000}, "07000000 70110100 00000000"},
        {Type::Address, {10, 0, 1, 256}, "00 0A000100", Result::BadAddress},
        {Type::Mac, {1, 2, 3, 4, 5, 6}, "010203040506"},
        {Type::Counted, {2, 7, 8}, "020708"},
        {Type::Counted, {3, 7, 8, 9}, "000000", Result::IndexFieldTooSmall},
    };
    for (const auto& [type, instance, field, result] : cases) {
        SCOPED_TRACE(field);
        const uint16_t size = hex(field).size();
        agent.objects = {{joinOid(column, instance), SnmpValue::integer(1)}};
        const auto form = TemplateBuilder(Operation::Walk, size + 1)
                              .rowCount(size, 1, 4)
                              .object(Indexed, column, Type::Integer, 0, 4)
                              .index(type, 0, size);
        GlobalBlock block = makeRequest(form, Bytes(size + 1), 40);
        EXPECT_EQ(ask(block), result);
        EXPECT_EQ(dataOf(block, 0, size), hex(field));
    }
}

}
}
