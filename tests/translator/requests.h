// Request blocks built by hand, and a fixture with a running translator and one agent.
#pragma once

#include "services/pduforms/template_builder.h"
#include "simnet/agents.h"
#include "support/fixture.h"
#include "translator/translator.h"

namespace norvessa::test {

using enum EntryKind;
using Result = XltrResult;
using Type = FieldType;

/// A record-form request with a template of its own. The value area holds `values`, then zeros.
inline GlobalBlock makeRequest(const TemplateBuilder& form, ByteView input, uint16_t dataSize,
                               ByteView values = {}) {
    const HGLOBAL own = GlobalBlock::copyOf(form.bytes()).release();
    const tagHPD header{.marker = recordFormMarker, .ownTemplate = own, .dataSize = dataSize};
    ByteWriter writer;
    writer.record(header)
        .seek(recordFormDataOffset)
        .bytes(input)
        .bytes(values)
        .zeros(dataSize - values.size());
    GlobalBlock block = GlobalBlock::copyOf(writer.data());
    attachBlock(block.handle(), own);
    return block;
}

/// A request-form block for a service of the template library.
inline GlobalBlock makeServiceRequest(uint16_t service, ByteView data, uint16_t dataSize, size_t room) {
    const tagHPD header{.service = service, .dataSize = dataSize};
    return GlobalBlock::copyOf(
        ByteWriter().record(header).seek(requestFormDataOffset).bytes(data).zeros(room - data.size()).data());
}

inline tagHPD& headerOf(const GlobalBlock& block) {
    return *block.lock().as<tagHPD>();
}

/// `size` bytes of the data area.
inline Bytes dataOf(const GlobalBlock& block, size_t offset, size_t size) {
    return toBytes(ByteReader(block.lock().bytes(), headerOf(block).dataOffset() + offset).bytes(size));
}

class TranslatorTest : public DesktopTest {
public:
    explicit TranslatorTest(Backend backend = Backend::Simulated) : DesktopTest(backend) {
        registerTranslatorModules();
    }

    void submit(GlobalBlock block) {
        tagHPD& header = headerOf(block);
        header.replyWindow = client.window;
        header.requestId = header.requestId != 0 ? header.requestId : ++lastId;
        header.target = target;
        header.community = community;
        ASSERT_TRUE(submitRequest(std::move(block)));
    }
    GlobalBlock reply(MessageId message = WM_XLTR_RESPONSE) {
        return GlobalBlock(client.await(message).value().lParam);
    }
    /// Submits the block and puts the reply in its place.
    Result ask(GlobalBlock& block, MessageId message = WM_XLTR_RESPONSE) {
        submit(std::move(block));
        block = reply(message);
        return headerOf(block).result;
    }
    Result ask(GlobalBlock&& block) { return ask(block); }

    Mailbox client;
    simnet::Agents agents;
    tagNETADDR target = address("10.0.0.2");
    std::string community = "tarmok";
    uint16_t lastId = 0;
};

class Translator : public TranslatorTest {
protected:
    void SetUp() override {
        ASSERT_EQ(iXltrStart({"Xltr"}, &window), 0);
        agent.intercept = [this](const SnmpMessage& request, SnmpMessage& answer) {
            requests.push_back(request);
            return !tamper || tamper(answer);
        };
    }

    const Oid column{1, 3, 9, 1};
    HWND window = 0;
    simnet::Device& agent = agents.add(target, "sysObjectID=1.3.6.1.4.1.32473.3.4");
    std::vector<SnmpMessage> requests;
    std::function<bool(SnmpMessage&)> tamper;
};

}
