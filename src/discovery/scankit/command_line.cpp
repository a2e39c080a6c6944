// The [Command Line] templates that start the discovery servers.
#include "discovery/scankit/outputs.h"
#include "discovery/scankit/section.h"
#include "platform/text.h"
#include "platform/windows.h"
#include "services/launch/command_template.h"

namespace norvessa::scankit {
namespace {

struct Values {
    const tagNETADDR* address;
    const char* readCommunity;
    const char* writeCommunity;
    uint16_t timeout;
    const char* inputFile;
    HWND client;
    uint16_t identifier;
    uint16_t m;
    uint16_t i;
};

/// Nothing: the token is left out.
using Word = std::optional<std::string>;

Word withText(std::string_view token, const char* text) {
    return text ? Word(formatTemplateItem(token, text)) : std::nullopt;
}

Word withNonZero(std::string_view token, uint16_t number) {
    return number != 0 ? Word(formatTemplateItem(token, number)) : std::nullopt;
}

Word withAddress(std::string_view prefix, const tagNETADDR* address) {
    return address ? Word(std::string(prefix) + address->text()) : std::nullopt;
}

Word expand(const std::string& token, const Values& values) {
    if (token.starts_with("~n"))
        return withAddress("", values.address);
    switch (token.starts_with('-') ? token[1] : '\0') {
    case 'I': return formatTemplateItem(token, values.identifier);
    case 'c': return withNonZero(token, isWindow(values.client) ? values.client : 0);
    case 'f': return withText(token, values.inputFile);
    case 'g': return formatTemplateItem(token, uint32_t{0});
    case 'i': return withNonZero(token, values.i);
    case 'k': return formatTemplateItem(token, std::to_string(values.identifier));
    case 'm': return withNonZero(token, values.m);
    case 'n': return withAddress("-n", values.address);
    case 'p':
    case 's': return std::nullopt;
    case 'r': return withText(token, values.readCommunity);
    case 't': return formatTemplateItem(token, std::to_string(values.timeout));
    case 'w': return withText(token, values.writeCommunity);
    default: return token;
    }
}

}

int16_t UIGETCOMMANDLINEFROMINIENTRY(const char* key, char* text, uint16_t size) {
    const std::string pattern =
        IniFile(suiteFile(loadString(FileCoreIni))).text(loadString(SectionCommandLine), key ? key : "");
    return copyOut(pattern, text, size) && !pattern.empty();
}

int16_t UIFORMATCOMMANDLINE(const char* pattern, char* line, uint16_t size, const tagNETADDR* address,
                            const char* readCommunity, const char* writeCommunity, uint16_t timeout,
                            const char* inputFile, HWND client, uint16_t identifier, uint16_t m, uint16_t i) {
    if (!pattern)
        return 0;
    const Values values{address, readCommunity, writeCommunity, timeout, inputFile, client, identifier, m, i};
    std::string whole, traced;
    for (const std::string& token : splitCommandLine(pattern)) {
        const Word word = expand(token, values);
        if (!word)
            continue;
        const std::string blank =
            !whole.empty() || token.starts_with('-') || token.starts_with('~') ? " " : "";
        const bool secret = token.starts_with("-r") || token.starts_with("-w");
        whole += blank + quoteArgument(*word);
        traced += blank + (secret ? token.substr(0, 2) : quoteArgument(*word));
    }
    outputDebugString(escapeForLog(traced) + "\n");
    return whole.size() <= longestCommandLine && copyOut(whole, line, size);
}

}
