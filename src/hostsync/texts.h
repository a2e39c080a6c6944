// HOSTLINK's numbered texts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace norvessa::hostsync {

// Each value needs a pair in the table below. Gaps between the numbers do no harm, since loadText
// searches by value and doesn't index.
enum class Text : uint16_t {
    TranslatorFailed = 1101,
    DatabaseFailed = 1301,
    HostDatabaseFailed = 1302,
    MainTitle = 1401,
    Caption = 1650,
    StartFailed = 1655,
    NotAdvanced = 1656,
    StartWithoutMemory = 1658,
    StartNotFound = 1659,
    Synchronizing = 1663,
    MemoryLow = 1664,
    MemoryNotFreed = 1665,
    NoDiskSpace = 1668,
};

/// A text has at most one "{}".
constexpr std::pair<Text, std::string_view> texts[] = {
    {Text::TranslatorFailed, "(HX-002) Failed To Initialize Translator "},
    {Text::DatabaseFailed, "(HX-010) Error Opening Databases "},
    {Text::HostDatabaseFailed, "(HX-011) Error Opening HX Databases "},
    {Text::MainTitle, "HX Data Processor"},
    {Text::Caption, " Norvessa "},
    {Text::StartFailed, "(HX-020) WinExec Failed. Error Code={} "},
    {Text::NotAdvanced,
     "(HX-012) {} Could not Be Identified As An Advanced NMM. Flat Network Describe Failed"},
    {Text::StartWithoutMemory, "(HX-021) WinExec Failed. Insufficient Memory. Error Code={} "},
    {Text::StartNotFound, "(HX-022) WinExec Failed. File/Path Not Found. Error Code={} "},
    {Text::Synchronizing, "Synchronizing Databases, Please Wait"},
    {Text::MemoryLow, "(HX-023) Conventional Memory Is Low (Less Than {}). Free Some Memory"},
    {Text::MemoryNotFreed, "(HX-024) Unable To Free Conventional Memory({}). Cannot Continue"},
    {Text::NoDiskSpace, "(HX-027) Error Opening Databases (No Disk Space) "},
};

// An id without a pair gives an empty string. With StartFailed and "2" the result ends in "Error
// Code=2 "; with the default value the placeholder just disappears.
inline std::string loadText(Text id, std::string_view value = "") {
    const auto found = std::ranges::find(texts, id, &std::pair<Text, std::string_view>::first);
    std::string text(found == std::end(texts) ? "" : found->second);
    // Plain replacement of the first "{}", not formatting, so braces inside the value come out
    // unchanged. A text without a placeholder ignores the value.
    if (const size_t place = text.find("{}"); place != text.npos)
        text.replace(place, 2, value);
    return text;
}

}
