// Module versions and their templates.
#include "bootcfg/agentset/module_maps.h"

#include "bootcfg/agentset/messages.h"
#include "platform/files.h"
#include "platform/tasks.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::bootcfg {
namespace {

namespace fs = std::filesystem;

/// Sorted, since a host folder has no order of its own.
std::vector<std::string> listFiles(std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    // Two error codes with different effects: `error` ends the walk, so a folder that cannot be
    // opened gives an empty list, while `ignored` merely leaves out the one entry whose type
    // cannot be read.
    std::error_code error, ignored;
    for (fs::directory_iterator entry(hostPath(folder), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_regular_file(ignored) && equalsNoCase(entry->path().extension().native(), extension))
            names.push_back(entry->path().filename());
    // findProfile takes the first match, so this order also decides which of several suitable
    // profiles is chosen.
    std::ranges::sort(names);
    return names;
}

/// Trimmed again once cut to the field, so that a row that is written out reads back the same.
template <size_t N>
void setTrimmed(FixedText<N>& field, std::string_view text) {
    field = trim(text);
    // The copy is needed because the trimmed view points into the very field that is being
    // assigned.
    field = std::string(trim(field.view()));
}

// Stops at the first dot, not the last: "A.B.CFG" gives "A". A name without a dot is returned
// whole.
std::string_view stemOf(std::string_view name) {
    return name.substr(0, name.find('.'));
}

/// The name's last digits, as three: "410H21.IMG" gives "210". Empty when it has no such code.
std::string versionCode(std::string_view name) {
    constexpr std::string_view digits = "0123456789";
    constexpr size_t longestStem = 8, codeLength = 3;
    std::string_view run = stemOf(name);
    // Just the last eight characters of the stem count: "ABCDE12345" is cut to "CDE12345".
    run.remove_prefix(run.size() - std::min(run.size(), longestStem));
    // Drops what follows the last digit. Without any digit, npos + 1 wraps to 0 and the run
    // becomes empty.
    run = run.substr(0, run.find_last_of(digits) + 1);
    // Drops everything up to the last character that is not a digit. "410H21" loses "410H" and
    // leaves "21"; a run of digits alone stays whole, again because npos + 1 is 0.
    run.remove_prefix(run.find_last_not_of(digits) + 1);
    // Shorter codes are filled with zeros on the right, so "21" becomes "210" and "7" becomes
    // "700". Four digits or more are no code.
    return run.empty() || run.size() > codeLength ? "" : fmt::format("{:0<3}", run);
}

std::string findProfile(std::string_view image, const std::vector<std::string>& profiles,
                        const ModuleSettings& settings) {
    // A profile with the image's own stem wins over any match by model and version, so this pass
    // must finish before the other starts.
    for (const std::string& profile : profiles)
        if (equalsNoCase(stemOf(profile), stemOf(image)))
            return profile;
    const auto isModel = [&](const std::string& prefix) { return startsWithNoCase(image, prefix); };
    const bool ethernet = std::ranges::any_of(settings.ethernetModels, isModel);
    const bool tokenRing = std::ranges::any_of(settings.tokenRingModels, isModel);
    const std::string code = versionCode(image);
    // With "410" among the Ethernet models, "410H21.IMG" has the code "210" and matches
    // "EN210.CFG". The test for an empty code matters, since two names without a code would
    // otherwise compare equal. An image whose prefix is in both model lists may take an EN or a TR
    // profile.
    for (const std::string& profile : profiles)
        if (!code.empty() && versionCode(profile) == code &&
            ((ethernet && startsWithNoCase(profile, "EN")) || (tokenRing && startsWithNoCase(profile, "TR"))))
            return profile;
    return "";
}

// Gives one row for each module id, in the order in which the ids first appear. Versions are
// compared as text, and of two equal ones the earlier row stays.
std::vector<tagMODULEMAP> newestOfEach(const std::vector<tagMODULEVERSION>& versions) {
    std::vector<tagMODULEMAP> rows;
    for (const tagMODULEVERSION& version : versions) {
        const auto kept = std::ranges::find_if(
            rows, [&](const tagMODULEMAP& row) { return row.newest.moduleId == version.moduleId; });
        if (kept == rows.end())
            rows.push_back({version});
        else if (version.version.view() > kept->newest.version.view())
            kept->newest = version;
    }
    return rows;
}

}

/// Each line that is passed over is named on the program's standard error, so that the operator can mend it.
std::optional<std::vector<tagMODULEVERSION>> readVersions(std::string_view fileName) {
    const auto text = readTextFile(inHome(fileName));
    // A file that cannot be read gives no table at all, which callers can tell from a table
    // without rows.
    if (!text)
        return std::nullopt;
    const auto passOver = [&](int number, std::string_view why) {
        printError(fmt::format("{}: {}, line {}: {}; the line is passed over\n", currentTaskName(), fileName,
                               number, why));
    };
    std::vector<tagMODULEVERSION> rows;
    // The offset just past the last line end, or 0 when there is none, in which case nothing is
    // read.
    const size_t ended = text->find_last_of("\r\n") + 1; // a last line without a line end is not read
    size_t start = 0;
    int number = 0;
    for (const std::string& line : split(*text, '\n')) {
        ++number;
        // Keeps the part of the line that lies before `ended`. In "1,A,x.img\r\n2,B" `ended` is 11
        // and the second line starts at 11, so nothing of it is read and "2,B" is reported.
        const std::string_view read = std::string_view(line).substr(0, ended - std::min(ended, start));
        if (!trim(line.substr(read.size())).empty())
            passOver(number, "it has no line end");
        // The 1 stands for the '\n' that split removed; without it `start` would drift away from
        // the offsets in the text.
        start += line.size() + 1;
        // A carriage return ends an entry too, so one line can hold several entries, all reported
        // under the same line number.
        for (const std::string& entry : splitWords(read, "\r")) {
            const auto values = split(entry, ',');
            if (values.size() < 3) {
                // Blank entries are skipped without a report.
                if (!trim(entry).empty())
                    passOver(number, "it is not a module id, a version name and an image file name");
                continue;
            }
            tagMODULEVERSION& row = rows.emplace_back();
            row.moduleId = static_cast<int16_t>(leadingNumber(values[0]));
            setTrimmed(row.version, values[1]);
            setTrimmed(row.imageFile, values[2]);
        }
    }
    return rows;
}

// Writes the rows of image.txt whose image file is present in the ROOTDIR folder, in the order of
// the sorted image names. An image with several rows gets a line for each, and one without a row
// gets none.
bool writeModuleFile() {
    const auto root = bootServerFolder("ROOTDIR");
    if (!root)
        return false;
    const auto known = readVersions("image.txt");
    std::string text;
    for (const std::string& image : listFiles(*root, ".img"))
        for (const tagMODULEVERSION& row : known.value_or(std::vector<tagMODULEVERSION>()))
            if (equalsNoCase(row.imageFile.view(), image))
                text +=
                    fmt::format("{},{},{}\r\n", int{row.moduleId}, row.version.view(), row.imageFile.view());
    // The file is replaced before `known` is tested. When image.txt cannot be read, module.txt
    // thus becomes empty instead of keeping old rows, and the result is still false.
    return replaceFile(inHome(moduleFile), text) && known;
}

std::vector<tagMODULEMAP> buildModuleMap() {
    auto rows = newestOfEach(readVersions(moduleFile).value_or(std::vector<tagMODULEVERSION>()));
    const auto folder = rows.empty() ? std::nullopt : bootServerFolder("ProfileDir");
    auto profiles = listFiles(folder.value_or(""), ".cfg");
    // A name that leaves no room for a terminator in the field is dropped beforehand; cut short,
    // it would name a different file.
    std::erase_if(profiles,
                  [](const std::string& name) { return name.size() >= sizeof(tagMODULEMAP::profileFile); });
    // Without any profile the map is empty, and the operator is spared a box for each image.
    if (profiles.empty())
        return {};
    const ModuleSettings settings;
    for (tagMODULEMAP& row : rows) {
        row.profileFile = findProfile(row.newest.imageFile.view(), profiles, settings);
        // A row without a profile stays in the map with an empty name. The operator is told of it
        // unless the settings list its module id as one that needs no CFG file.
        if (row.profileFile.empty() && !settings.skipCfg.contains(int{row.newest.moduleId}))
            showMessage(0, NoProfile, row.newest.imageFile.view());
    }
    return rows;
}

}
