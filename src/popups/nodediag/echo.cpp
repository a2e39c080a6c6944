// The echo test.
#include "popups/nodediag/report.h"

namespace norvessa::nodediag {
namespace {

class EchoReport final : public Report {
public:
    explicit EchoReport(const Options& options) : Report(options) { show({}); }

    Question question() const override { return {{"sysObjectID"}, RequestGet}; }

    Message take(const Reply& reply) override {
        complete_ = true;
        show(reply.status == Message::None
                 ? StateBox{StateBox::Succeeded}
                 : StateBox{StateBox::Failed, std::to_string(static_cast<int>(reply.result))});
        return Message::None;
    }

private:
    void show(StateBox box) {
        constexpr const char* texts[] = {"Echo test in process. Please wait...", "Echo test succeeded.",
                                         "Echo test failed."};
        listing.lines = {{{textField(texts[box.state])}}};
        listing.stateBox = std::move(box);
        listing.stamp();
    }
};

}

std::unique_ptr<Report> makeEchoReport(const Options& options) {
    return std::make_unique<EchoReport>(options);
}

}
