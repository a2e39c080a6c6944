// The diagnostic hook.
#include "probeapi/diagnostics.h"

#include "platform/tasks.h"
#include "platform/text.h"

#include <fmt/format.h>
#include <set>

namespace norvessa::probeapi {
namespace {

struct ToldTexts : std::set<std::string> {};

bool tell(std::string_view text) {
    fmt::memory_buffer line; // On the stack, for the code that says that memory has run out.
    fmt::format_to(std::back_inserter(line), "PROBELNK: {}{}", text, text.ends_with('\n') ? "" : "\n");
    outputDebugString({line.data(), line.size()});
    return false;
}

}

bool fail(Fault code) {
    return tell(fmt::format("error {}", static_cast<int>(code)));
}

bool fail(const char* text, std::string_view detail) {
    return desktopState<ToldTexts>().insert(text).second &&
           tell(fmt::format(fmt::runtime(text), escapeForLog(detail)));
}

}
