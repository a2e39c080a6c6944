// View switches, options and the source indicator's code.
#include "popups/nodediag/options.h"

#include "platform/text.h"
#include "services/core/nmcore.h"

#include <map>

namespace norvessa::nodediag {
namespace {

// Turns the command line into Options. sortWords() separates the lettered options from the other
// words, the switch table picks the view and the kind of profile, and the locator is read from the
// option values. A last check makes sure that the chosen view has the part of the device it needs.
// The view is stored before the address and the locator are read, so it stays set when those are
// refused.
struct Switch {
    std::string_view text;
    ViewKind view;
    ProfileKind profile = ProfileKind::Concentrator;
};

/// The first of these that the command line holds decides.
constexpr Switch switches[] = {
    {"/EchoTest", ViewKind::Echo},
    {"/RingProfile", ViewKind::Ring},
    {"/M9RingProfile", ViewKind::M9Ring},
    {"/ShowProfile", ViewKind::Profile},
    {"/ConcProfile", ViewKind::Profile},
    {"/NMMProfile", ViewKind::Profile, ProfileKind::Nmm},
    {"/HostProfile", ViewKind::Profile, ProfileKind::Host},
    {"/NodeProfile", ViewKind::Profile, ProfileKind::Node},
    {"/ShowNode", ViewKind::Nodes},
    {"/IsoDiagnostic", ViewKind::Isolating},
    {"/NonIsoDiagnostic", ViewKind::NonIsolating},
};
constexpr std::string_view optionsWithValues = "nrspmitIS";
constexpr char optionWithoutValue = 'b';
constexpr size_t longestValue = 79;

struct Words {
    std::map<char, std::string> values; ///< The first of each option.
    std::string others;
    bool allKnown = true; ///< Every option is one of the table, and every other word holds a view switch.
};

bool holdsViewSwitch(std::string_view word) {
    return std::ranges::any_of(switches, [&](const Switch& entry) { return contains(word, entry.text); });
}

Words sortWords(const std::vector<std::string>& words) {
    Words sorted;
    for (auto word = words.begin(); word != words.end(); ++word) {
        // An empty word or a lone "-" lands here too and, holding no switch, makes the command
        // line invalid.
        if (word->size() < 2 || word->front() != '-') {
            sorted.others += *word + ' ';
            sorted.allKnown &= holdsViewSwitch(*word);
            continue;
        }
        const char letter = (*word)[1];
        sorted.allKnown &= letter == optionWithoutValue || contains(optionsWithValues, {&letter, 1});
        std::string value = word->substr(2);
        // The value may be the next word, so "-s 3" equals "-s3". That word is taken even if it
        // begins with a dash: "-S -5" gives the value "-5".
        if (value.empty() && contains(optionsWithValues, {&letter, 1}) && word + 1 != words.end())
            value = *++word;
        // emplace() keeps an existing entry, so "-s3 -s4" gives slot 3.
        sorted.values.emplace(letter, value.substr(0, longestValue));
    }
    return sorted;
}

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// A part of the code is a letter that names a field of the locator, or a number of exactly `width` digits.
uint32_t codePart(std::string_view code, size_t position, size_t width, const tagCOMPLOCATOR& locator) {
    // substr() throws for a position past the end, hence the limit. A code that is too short gives
    // an empty part, which counts as 0.
    const std::string_view part = code.substr(std::min(position, code.size()), width);
    switch (part.empty() ? 0 : part.front()) {
    case 'S': return locator.bSlot;
    case 'P': return locator.bPort;
    case 'I': return locator.bIndex;
    default: return part.size() == width && isDigits(part) ? leadingNumber(part) : 0;
    }
}

uint32_t sourceIndicator(std::string_view code, const tagCOMPLOCATOR& locator) {
    if (isDigits(code) || code.starts_with('-'))
        return leadingNumber(code);
    if (!isDigits(code.substr(0, 1)))
        return 0;
    // One digit, two characters for the slot and three for the port. "1S0P" with slot 4 and port
    // 12 gives 1 * 100000 + 4 * 1000 + 12 = 104012: "S0" stands for the slot, and "P" for the port
    // although it is shorter than three.
    return (code[0] - '0') * 100000 + codePart(code, 1, 2, locator) * 1000 + codePart(code, 3, 3, locator);
}

/// False for a number that no slot, port or index can have.
bool readByte(std::string_view text, uint8_t& field) {
    const int32_t number = leadingNumber(text);
    field = static_cast<uint8_t>(std::max(number, 0));
    return number <= UINT8_MAX;
}

bool readMac(std::string_view text, MacAddress& mac) {
    const Bytes bytes = parseHex(text).value_or(Bytes());
    mac = ByteReader(bytes).record<MacAddress>();
    // Both lengths are checked, so that exactly 12 hexadecimal digits pass and a form with
    // separators does not.
    return bytes.size() == mac.size() && text.size() == 2 * mac.size();
}

bool readLocator(std::map<char, std::string>& values, tagCOMPLOCATOR& locator) {
    const bool valid = readByte(values['s'], locator.bSlot) && readByte(values['p'], locator.bPort) &&
                       readByte(values['I'], locator.bIndex) &&
                       (!values.contains('m') || readMac(values['m'], locator.abMac)) &&
                       (values['i'].empty() || bNmTextToAddr(locator.naAddress, values['i']));
    // Has to follow the reading of slot, port and index, because letters in the code refer to
    // them.
    locator.lSrcInd = sourceIndicator(toUpper(values['S']), locator);
    return valid;
}

// Outside the profiles, a port needs its slot. Among the profiles, a node needs a MAC address
// whose last three bytes are not all zero, an NMM or a host needs a slot, and a concentrator needs
// nothing more.
bool namesItsPart(const Options& options) {
    const tagCOMPLOCATOR& locator = options.locator;
    if (options.view != ViewKind::Profile)
        return locator.bPort == 0 || locator.bSlot != 0;
    if (options.profile == ProfileKind::Node)
        return (locator.abMac[3] | locator.abMac[4] | locator.abMac[5]) != 0;
    return options.profile == ProfileKind::Concentrator || locator.bSlot != 0;
}

}

bool parseCommandLine(const std::vector<std::string>& words, Options& options) {
    auto [values, others, allKnown] = sortWords(words);
    // The table's order decides, not that of the words. The slash belongs to the text searched
    // for, which keeps "/RingProfile" from matching inside "/M9RingProfile".
    const Switch* const chosen = std::ranges::find_if(
        switches, [&others = others](const Switch& entry) { return contains(others, entry.text); });
    if (chosen == std::end(switches) || !allKnown)
        return false;
    options.view = chosen->view;
    options.profile = chosen->profile;
    options.community = values['r'];
    // The limits keep the number within uint16_t: -t70000 becomes 65535 instead of wrapping round
    // to 4464.
    options.timeoutSeconds = std::clamp(leadingNumber(values['t']), 0, UINT16_MAX);
    options.outOfBand = values.contains(optionWithoutValue);
    options.locator.lIndex = options.profile == ProfileKind::Nmm;
    return bNmTextToAddr(options.address, values['n']) && bNmIsAddrValid(options.address) &&
           readLocator(values, options.locator) && namesItsPart(options);
}

}
