// INI files. Names match without regard to case, lists keep the file's order, and writing keeps comments.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvessa::inline platform {

/// The two settings files that several programs share. Both lie in the home.
constexpr std::string_view coreIni = "nmcore.ini";
constexpr std::string_view winIni = "WIN.INI";

/// A file read into memory. A missing file is an empty one. A NUL ends a line, Ctrl-Z what is read, a key
/// named twice reads as its first value, and a value that starts and ends with a quote is read without the
/// two. Several programs may change one file at once: each object records what it set and removed, and a
/// save makes those changes again on the file as it is then, under a lock, so that no other writer's change
/// is lost. Every line that a save does not change stays as it was, byte for byte: lines that reading passes
/// over, a key's second line, what follows a NUL or the Ctrl-Z, and a byte order mark.
class IniFile {
public:
    /// `path` is a suite path; a bare file name means that file in the home.
    explicit IniFile(std::string_view path);
    /// Settings held in a text, such as a shipped file. They cannot be saved.
    static IniFile fromText(std::string_view text);
    IniFile(IniFile&&) noexcept;
    ~IniFile();

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string text(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    /// The number that the value starts with (0 when none); `fallback` for a missing key or an empty value.
    int number(std::string_view section, std::string_view key, int fallback) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    /// Line ends, NULs and Ctrl-Z in a name or value become blanks, so that a value cannot add keys or end
    /// the file. Any other value reads back as it was set, after a save too. A section or key that would not
    /// be read back as the same name (a section with "]"; a key that is empty, holds "=" or starts with ";",
    /// "#" or "["; either with a blank at an end) is not set, and save() then fails, leaving the file.
    void set(std::string_view section, std::string_view key, std::string_view value);
    /// Removes every line of the key in the section, and nothing else.
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);
    /// Makes this object's changes on the file as it is now and replaces it, with mode 0600; the object then
    /// reads what was saved, other writers' changes too. On failure the old file is whole.
    [[nodiscard]] bool save() const;

private:
    IniFile();
    struct Content;
    std::unique_ptr<Content> content_;
};

/// The file that an IniFile of `path` reads and saves. A writer whose change depends on what the file holds
/// (a list that it extends) holds UpdateLock on it from before it reads to after it saves.
std::filesystem::path iniHostPath(std::string_view path);

/// A key of nmcore.ini; when the home's file lacks it, or there is no home, the shipped file's value.
std::string coreSettingOrShipped(std::string_view section, std::string_view key);

}
