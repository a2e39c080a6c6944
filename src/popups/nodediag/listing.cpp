// Sorting lines and turning them into texts.
#include "popups/nodediag/listing.h"

#include "platform/clock.h"

#include <algorithm>

namespace norvessa::nodediag {

std::string cutText(std::string_view text, size_t longest) {
    const auto continuesCharacter = [&](size_t at) { return at < text.size() && (text[at] & 0xC0) == 0x80; };
    while (longest > 0 && continuesCharacter(longest))
        --longest;
    return std::string(text.substr(0, longest));
}

void Listing::sort() {
    if (header != ColumnTitles)
        return;
    std::ranges::stable_sort(lines, [&](const Line& a, const Line& b) {
        const auto &first = a.fields[sortColumn].sortKey, &second = b.fields[sortColumn].sortKey;
        return columns[sortColumn].descending ? second < first : first < second;
    });
}

std::vector<std::string> Listing::texts() const {
    std::vector<std::string> texts;
    for (const Line& line : lines) {
        std::string& text = texts.emplace_back();
        for (const Field& field : line.fields)
            text += &field == line.fields.data() ? field.text : '\t' + field.text;
    }
    return texts;
}

void Listing::stamp(std::string_view counted) {
    statusFields = {formatTime("%m/%d/%y"), formatTime("%H:%M:%S")};
    if (!counted.empty())
        statusFields.insert(statusFields.begin(), std::to_string(lines.size()).append(" ").append(counted));
}

}
