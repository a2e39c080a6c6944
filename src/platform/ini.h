// INI files. Names match without regard to case, lists keep the file's order, and writing keeps comments.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvessa::inline platform {

/// The two settings files that several programs share. Both lie in the home.
constexpr std::string_view coreIni = "nmcore.ini";
constexpr std::string_view winIni = "WIN.INI";

/// A file read once into memory. A missing file is an empty one. A NUL ends a line, Ctrl-Z what is read (a
/// save keeps it and what follows, as they were), and a value that starts and ends with a quote is read
/// without the two.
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
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);
    /// Replaces the file, with mode 0600. On failure the old file is whole.
    [[nodiscard]] bool save() const;

private:
    IniFile();
    struct Content;
    std::unique_ptr<Content> content_;
};

/// A key of nmcore.ini; when the home's file lacks it, or there is no home, the shipped file's value.
std::string coreSettingOrShipped(std::string_view section, std::string_view key);

}
