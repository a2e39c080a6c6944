// The global atom table.
#include "platform/atoms.h"

#include "platform/tasks.h"
#include "platform/text.h"

#include <map>

namespace norvessa::inline platform {
namespace {

constexpr ATOM firstAtom = 0xC000;

struct Atom {
    std::string text;
    int uses = 0;
};
using AtomTable = std::map<ATOM, Atom>;

}

ATOM globalFindAtom(std::string_view text) {
    for (const auto& [atom, entry] : desktopState<AtomTable>())
        if (equalsNoCase(entry.text, text))
            return atom;
    return 0;
}

ATOM globalAddAtom(std::string_view text) {
    AtomTable& table = desktopState<AtomTable>();
    ATOM atom = globalFindAtom(text);
    if (atom == 0 && !text.empty())
        for (atom = firstAtom; atom != 0 && table.contains(atom);)
            ++atom;
    if (atom != 0)
        ++table.try_emplace(atom, Atom{std::string(text)}).first->second.uses;
    return atom;
}

std::string globalAtomName(ATOM atom) {
    const AtomTable& table = desktopState<AtomTable>();
    return table.contains(atom) ? table.at(atom).text : "";
}

void globalDeleteAtom(ATOM atom) {
    AtomTable& table = desktopState<AtomTable>();
    if (table.contains(atom) && --table.at(atom).uses == 0)
        table.erase(atom);
}

}
