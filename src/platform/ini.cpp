// INI files: read with SimpleIni, changed line by line.
#include "platform/ini.h"

#include "platform/file_update.h"
#include "platform/files.h"
#include "platform/shipped.h"
#include "platform/text.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <list>
#include <map>
#include <span>
#include <unordered_map>

namespace norvessa::inline platform {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view newLine = "\r\n";
constexpr std::string_view lineBlanks = " \t";

/// Reading ends a line at a line end or a NUL and the file at Ctrl-Z, so none may stand in a name or value.
std::string oneLine(std::string_view text) {
    return asOneLine(text);
}

/// Whether a section and a key, once written, are read back as the same names. Reading ends a section's name
/// at "]", takes a key's line for a comment or a section by its first character, ends the key at "=", and
/// trims the blanks at the ends of both.
bool readsBack(std::string_view section, std::string_view key) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto trimmed = [&](std::string_view name) {
        return name.empty() || (!blank(name.front()) && !blank(name.back()));
    };
    return !contains(section, "]") && trimmed(section) && !key.empty() && !contains(key, "=") &&
           !contains(";#[", key.substr(0, 1)) && trimmed(key);
}

/// Reading takes the quotes off a value that starts and ends with one.
bool isQuoted(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

/// Reading trims a value's outer blanks, so a value that has them is kept in quotes, as is one that reading
/// would otherwise take quotes off.
std::string storedValue(std::string_view value) {
    std::string line = oneLine(value);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    if (!line.empty() && (blank(line.front()) || blank(line.back()) || isQuoted(line)))
        line = '"' + line + '"';
    return line;
}

std::string_view trimBlanks(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(lineBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(lineBlanks) + 1);
}

/// A NUL ends a line, where SimpleIni would stop reading. A line that opens a section and never closes it is
/// dropped: SimpleIni would take the lines after it for the rest of that section's name. The keys after it
/// stay in the section before. A byte order mark is no part of the first line.
std::string readable(std::string text) {
    if (text.starts_with(byteOrderMark))
        text.erase(0, byteOrderMark.size());
    std::ranges::replace(text, '\0', '\n');
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = trim(std::string_view(text).substr(start, end - start));
        if (line.starts_with('[') && !contains(line, "]")) {
            text.erase(start, end - start);
            ++start;
        } else {
            start = end + 1;
        }
    }
    return text;
}

/// A file as its lines, each with the line end that follows it, so that a save writes again, byte for byte,
/// every line that it does not change: lines that reading passes over, a key's second line, what follows a
/// NUL in a line, and a byte order mark.
struct Layout {
    struct Line {
        std::string text;
        std::string end; ///< CR LF, LF, CR or NUL, or nothing for a last line without one.
        bool gone = false;
    };
    std::string byteOrderMark;
    std::list<Line> lines;
    /// From the first Ctrl-Z on, which reading passes over and a save keeps as it is.
    std::string afterEnd;
};

Layout layoutOf(std::string_view stored) {
    Layout layout;
    if (const size_t end = stored.find('\x1A'); end != stored.npos) {
        layout.afterEnd = stored.substr(end);
        stored = stored.substr(0, end);
    }
    if (stored.starts_with(byteOrderMark)) {
        layout.byteOrderMark = byteOrderMark;
        stored.remove_prefix(byteOrderMark.size());
    }
    while (!stored.empty()) {
        const size_t end = std::min(stored.find_first_of(std::string_view("\r\n\0", 3)), stored.size());
        const size_t endSize =
            stored.substr(end, 2) == newLine ? 2 : std::min<size_t>(1, stored.size() - end);
        layout.lines.push_back(
            {std::string(stored.substr(0, end)), std::string(stored.substr(end, endSize))});
        stored.remove_prefix(end + endSize);
    }
    return layout;
}

std::string storedText(const Layout& layout) {
    std::string text = layout.byteOrderMark;
    // Reading takes a byte order mark off the start, so a first key that starts with one goes on a second
    // line.
    if (text.empty() && !layout.lines.empty() && layout.lines.front().text.starts_with(byteOrderMark))
        text += newLine;
    for (const auto& line : layout.lines)
        text += line.text + line.end;
    return text + layout.afterEnd;
}

/// What a line is to the reader.
struct LineRole {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;
    size_t equals = 0; ///< Where a key's "=" stands.
};

LineRole roleOf(std::string_view line) {
    const std::string_view text = trimBlanks(line);
    if (text.starts_with('[')) {
        const size_t close = text.find(']');
        return close == text.npos ? LineRole{}
                                  : LineRole{LineRole::Section, trimBlanks(text.substr(1, close - 1))};
    }
    const size_t equals = line.find('=');
    const std::string_view key = trimBlanks(line.substr(0, equals));
    if (equals == line.npos || key.empty() || text.starts_with(';') || text.starts_with('#'))
        return {};
    return {LineRole::Key, key, equals};
}

/// One change that an IniFile made, which a save makes again on the file as it is then.
struct Change {
    enum Kind { Set, RemoveKey, RemoveSection } kind;
    std::string section, key, value;
};

void endLine(Layout::Line& line) {
    if (line.end.empty())
        line.end = newLine;
}

/// Makes changes on a file's lines, with an index of its sections and keys that is made once for all of them.
/// A line that goes is marked until finish(), so that the index stays good.
class Editor {
public:
    explicit Editor(Layout& layout) : lines_(layout.lines) {
        std::string current;
        sections_[current].exists = true; // The keys before the first section.
        for (auto at = lines_.begin(); at != lines_.end(); ++at) {
            const LineRole role = roleOf(at->text);
            if (role.kind == LineRole::Section) {
                current = toLower(role.name);
                sections_[current].exists = true;
            }
            Section& section = sections_[current];
            section.lines.push_back(at);
            if (role.kind == LineRole::Key)
                section.keys[toLower(role.name)].push_back(at);
            if (role.kind != LineRole::Other)
                section.last = at;
        }
    }

    void apply(const Change& change) {
        Section& section = sections_[toLower(change.section)];
        switch (change.kind) {
        case Change::Set: return set(section, change);
        case Change::RemoveKey:
            for (const At at : section.keys[toLower(change.key)])
                at->gone = true;
            section.keys.erase(toLower(change.key));
            return;
        case Change::RemoveSection:
            // A section goes with its header and every line in it; the keys before any section have no
            // header.
            for (const At at : change.section.empty() ? keyLines(section) : section.lines)
                at->gone = true;
            section.keys.clear();
            if (!change.section.empty())
                section = {};
            return;
        }
    }

    void finish() {
        lines_.remove_if([](const Layout::Line& line) { return line.gone; });
    }

private:
    using At = std::list<Layout::Line>::iterator;
    struct Section {
        bool exists = false;
        std::vector<At> lines;
        std::map<std::string, std::vector<At>> keys; ///< By the key in lower case, in file order.
        std::optional<At> last;                      ///< The header or last key, after which a new key goes.
    };

    static std::vector<At> keyLines(const Section& section) {
        std::vector<At> lines;
        for (const auto& [key, at] : section.keys)
            lines.insert(lines.end(), at.begin(), at.end());
        return lines;
    }

    /// The first line of the key is the one that is read, so a set changes that line. A new key goes after
    /// the section's last key, and a new section at the end.
    void set(Section& section, const Change& change) {
        const std::string value = storedValue(change.value);
        auto& keyLines = section.keys[toLower(change.key)];
        if (!keyLines.empty()) {
            Layout::Line& line = *keyLines.front();
            line.text = line.text.substr(0, roleOf(line.text).equals + 1) + value;
            endLine(line);
            return;
        }
        if (!section.exists) {
            if (!lines_.empty()) {
                endLine(lines_.back());
                if (!trimBlanks(lines_.back().text).empty())
                    lines_.push_back({"", std::string(newLine)});
            }
            section.exists = true;
            section.last = lines_.insert(lines_.end(), {"[" + change.section + "]", std::string(newLine)});
            section.lines.push_back(*section.last);
        }
        At at = section.last ? std::next(*section.last) : lines_.begin();
        // What follows a NUL is still the key's line in the file, and reading passes over it, unless it is a
        // key or a section of its own.
        while (at != lines_.begin() && at != lines_.end() &&
               std::prev(at)->end == std::string_view("\0", 1) && roleOf(at->text).kind == LineRole::Other)
            ++at;
        if (at != lines_.begin())
            endLine(*std::prev(at));
        section.last = lines_.insert(at, {change.key + "=" + value, std::string(newLine)});
        section.lines.push_back(*section.last);
        keyLines.push_back(*section.last);
    }

    std::list<Layout::Line>& lines_;
    std::unordered_map<std::string, Section> sections_; ///< By the name in lower case.
};

void makeChanges(Layout& layout, std::span<const Change> changes) {
    Editor editor(layout);
    for (const Change& change : changes)
        editor.apply(change);
    editor.finish();
}

std::vector<std::string> inFileOrder(CSimpleIniA::TNamesDepend entries) {
    entries.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.emplace_back(entry.pItem);
    return names;
}

}

struct IniFile::Content {
    struct Parsed {
        explicit Parsed(std::string_view stored) : source(stored), ini(false, true) {
            ini.LoadData(readable(fromTextMode(stored)));
        }

        std::string source;
        /// With several keys of one name, the first is read.
        CSimpleIniA ini;
    };

    /// Defaults are looked up once for each device, so a text that was parsed lately is not parsed again.
    const CSimpleIniA& reader() {
        if (applied < changes.size()) {
            makeChanges(layout, std::span(changes).subspan(applied));
            applied = changes.size();
            parsed.reset();
        }
        if (!parsed) {
            constexpr size_t remembered = 4;
            static std::list<std::shared_ptr<Parsed>> recent;
            const std::string stored = storedText(layout);
            const auto known = std::ranges::find(recent, stored, &Parsed::source);
            parsed = known != recent.end() ? *known : recent.emplace_front(std::make_shared<Parsed>(stored));
            recent.resize(std::min(recent.size(), remembered));
        }
        return parsed->ini;
    }

    /// Made on the lines of `layout` when they are next read, all at once.
    void change(Change made) { changes.push_back(std::move(made)); }

    std::filesystem::path path;
    Layout layout;
    /// What this object set and removed since the file was read or saved, and how many of them `layout` has.
    std::vector<Change> changes;
    size_t applied = 0;
    std::shared_ptr<Parsed> parsed;
    bool unreadable = false; ///< Saving would wipe out what could not be read.
    bool refused = false;    ///< A setting was not made, so saving would lose it.
};

IniFile::IniFile() : content_(std::make_unique<Content>()) {}
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

std::filesystem::path iniHostPath(std::string_view path) {
    return hostPath(inHomeIfBare(path));
}

IniFile::IniFile(std::string_view path) : IniFile() {
    content_->path = iniHostPath(path);
    auto stored = readHostFile(content_->path);
    std::error_code error;
    // One that another program made after the read is read again, not taken for one that cannot be read.
    if (!stored && std::filesystem::exists(content_->path, error))
        stored = readHostFile(content_->path);
    content_->unreadable = !stored && std::filesystem::exists(content_->path, error);
    content_->layout = layoutOf(stored.value_or(""));
}

IniFile IniFile::fromText(std::string_view text) {
    IniFile file;
    file.content_->layout = layoutOf(text);
    return file;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    const char* const value = content_->reader().GetValue(oneLine(section).c_str(), oneLine(key).c_str());
    if (!value)
        return std::nullopt;
    const std::string_view text = value;
    return std::string(isQuoted(text) ? text.substr(1, text.size() - 2) : text);
}

std::string IniFile::text(std::string_view section, std::string_view key, std::string_view fallback) const {
    return find(section, key).value_or(std::string(fallback));
}

int IniFile::number(std::string_view section, std::string_view key, int fallback) const {
    const std::string value = text(section, key);
    return value.empty() ? fallback : leadingNumber(value);
}

std::vector<std::string> IniFile::sections() const {
    CSimpleIniA::TNamesDepend entries;
    content_->reader().GetAllSections(entries);
    return inFileOrder(std::move(entries));
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    CSimpleIniA::TNamesDepend entries;
    content_->reader().GetAllKeys(oneLine(section).c_str(), entries);
    return inFileOrder(std::move(entries));
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!readsBack(oneLine(section), oneLine(key))) {
        content_->refused = true;
        return;
    }
    content_->change({Change::Set, oneLine(section), oneLine(key), std::string(value)});
}

void IniFile::removeKey(std::string_view section, std::string_view key) {
    content_->change({Change::RemoveKey, oneLine(section), oneLine(key), {}});
}

void IniFile::removeSection(std::string_view section) {
    content_->change({Change::RemoveSection, oneLine(section), {}, {}});
}

bool IniFile::save() const {
    Content& content = *content_;
    if (content.unreadable || content.refused || content.path.empty())
        return false;
    Layout merged;
    const bool saved = updateHostFile(
        content.path,
        [&](const std::optional<std::string>& stored) {
            merged = layoutOf(stored.value_or(""));
            makeChanges(merged, content.changes);
            return std::optional(storedText(merged));
        },
        FileAccess::Private);
    if (saved) {
        content.layout = std::move(merged);
        content.changes.clear();
        content.applied = 0;
        content.parsed.reset();
    }
    return saved;
}

std::string coreSettingOrShipped(std::string_view section, std::string_view key) {
    const auto own = IniFile(coreIni).find(section, key);
    return own ? *own : IniFile::fromText(shippedFile("home/nmcore.ini")).text(section, key);
}

}
