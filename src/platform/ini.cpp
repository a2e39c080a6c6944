// INI files on SimpleIni.
#include "platform/ini.h"

#include "platform/files.h"
#include "platform/shipped.h"
#include "platform/text.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace norvessa::inline platform {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

/// Reading ends a line at a line end or a NUL and the file at Ctrl-Z, so none may stand in a name or value.
std::string oneLine(std::string_view text) {
    std::string line(text);
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\x1A'; }, ' ');
    return line;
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

/// A NUL ends a line, where SimpleIni would stop reading and a save would drop all that follows. A line that
/// opens a section and never closes it is dropped, as a save would drop it: SimpleIni would take the lines
/// after it for the rest of that section's name. The keys after it stay in the section before. A byte order
/// mark is no part of the first line.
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

std::vector<std::string> inFileOrder(CSimpleIniA::TNamesDepend entries) {
    entries.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.emplace_back(entry.pItem);
    return names;
}

bool hasComment(const CSimpleIniA& ini, const std::string& section, const std::string& key) {
    const auto* const keys = ini.GetSection(section.c_str());
    return keys && keys->contains(key.c_str()) && keys->find(key.c_str())->first.pComment;
}

/// SimpleIni ties a comment to what follows it, and so would lose those that end the file. It ends a line at
/// a carriage return too, so what follows one is not part of a comment.
std::string closingComments(std::string_view text) {
    std::string lines(text), comments;
    std::ranges::replace(lines, '\r', '\n');
    for (const std::string& raw : split(lines, '\n')) {
        const std::string_view line = trim(raw);
        if (line.starts_with(';') || line.starts_with('#'))
            comments += raw + '\n';
        else if (!line.empty())
            comments.clear();
    }
    return comments;
}

}

struct IniFile::Content {
    struct Parsed {
        explicit Parsed(std::string_view stored) : source(stored) {
            const std::string text = readable(fromTextMode(stored));
            ini.SetSpaces(false);
            ini.LoadData(text);
            closingComments = ini.IsEmpty() ? "" : platform::closingComments(text);
        }

        std::string source;
        CSimpleIniA ini;
        std::string closingComments;
    };

    /// Defaults are looked up once for each device, so a text that was parsed lately is not parsed again.
    void load(std::string_view stored) {
        constexpr size_t remembered = 4;
        static std::list<std::shared_ptr<Parsed>> recent;
        const auto known = std::ranges::find(recent, stored, &Parsed::source);
        parsed = known != recent.end() ? *known : recent.emplace_front(std::make_shared<Parsed>(stored));
        recent.resize(std::min(recent.size(), remembered));
    }

    CSimpleIniA& forWriting() {
        if (!std::exchange(ownCopy, true))
            parsed = std::make_shared<Parsed>(parsed->source);
        return parsed->ini;
    }

    std::filesystem::path path;
    std::shared_ptr<Parsed> parsed;
    /// The file's bytes from the first Ctrl-Z on, which reading passes over and a save keeps as they are.
    std::string afterEnd;
    bool ownCopy = false;
    bool unreadable = false; ///< Saving would wipe out what could not be read.
    bool refused = false;    ///< A setting was not made, so saving would lose it.
};

IniFile::IniFile() : content_(std::make_unique<Content>()) {}
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

IniFile::IniFile(std::string_view path) : IniFile() {
    content_->path = hostPath(inHomeIfBare(path));
    const auto stored = readHostFile(content_->path);
    std::error_code error;
    content_->unreadable = !stored && std::filesystem::exists(content_->path, error);
    content_->load(stored.value_or(""));
    if (const size_t end = stored ? stored->find('\x1A') : std::string::npos; end != std::string::npos)
        content_->afterEnd = stored->substr(end);
}

IniFile IniFile::fromText(std::string_view text) {
    IniFile file;
    file.content_->load(text);
    return file;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    const char* const value = content_->parsed->ini.GetValue(oneLine(section).c_str(), oneLine(key).c_str());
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
    content_->parsed->ini.GetAllSections(entries);
    return inFileOrder(std::move(entries));
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    CSimpleIniA::TNamesDepend entries;
    content_->parsed->ini.GetAllKeys(oneLine(section).c_str(), entries);
    return inFileOrder(std::move(entries));
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!readsBack(oneLine(section), oneLine(key))) {
        content_->refused = true;
        return;
    }
    content_->forWriting().SetValue(oneLine(section).c_str(), oneLine(key).c_str(),
                                    storedValue(value).c_str());
}

void IniFile::removeKey(std::string_view section, std::string_view key) {
    CSimpleIniA& ini = content_->forWriting();
    if (!hasComment(ini, oneLine(section), oneLine(key))) {
        ini.Delete(oneLine(section).c_str(), oneLine(key).c_str());
        return;
    }
    // SimpleIni would drop the comment too, so the key's line is cut from the text, which is read again.
    // Reading stops at Ctrl-Z and no value holds a line end, so this value marks the line.
    constexpr std::string_view mark = "\n\x1A";
    ini.SetValue(oneLine(section).c_str(), oneLine(key).c_str(), mark.data());
    std::string text;
    ini.Save(text);
    const size_t marked = text.find(mark);
    const size_t start = text.rfind('\n', marked - 1) + 1;
    text.erase(start, marked + mark.size() + 1 - start);
    content_->parsed = std::make_shared<Content::Parsed>(text + content_->parsed->closingComments);
}

void IniFile::removeSection(std::string_view section) {
    content_->forWriting().Delete(oneLine(section).c_str(), nullptr);
}

bool IniFile::save() const {
    std::string text;
    if (content_->unreadable || content_->refused || content_->parsed->ini.Save(text) < 0)
        return false;
    // SimpleIni puts two empty lines before each section.
    for (size_t gap; (gap = text.find("\n\n\n")) != text.npos;)
        text.erase(gap, 1);
    // Reading takes a byte order mark off the start, so a first key that starts with one goes on a second
    // line.
    if (text.starts_with(byteOrderMark))
        text.insert(0, "\n");
    return replaceHostFile(content_->path,
                           toTextMode(text + content_->parsed->closingComments) + content_->afterEnd,
                           FileAccess::Private);
}

std::string coreSettingOrShipped(std::string_view section, std::string_view key) {
    const auto own = IniFile(coreIni).find(section, key);
    return own ? *own : IniFile::fromText(shippedFile("home/nmcore.ini")).text(section, key);
}

}
