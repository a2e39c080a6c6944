// What a NODEDIAG window shows: columns, lines and the status line.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace norvessa::nodediag {

struct Column {
    std::string_view title;
    size_t leastCharacters;
    bool descending = false;
};

struct Field {
    std::string text;
    std::variant<std::string, int64_t> sortKey;
};

/// `text` cut to `longest` bytes, never inside a character.
std::string cutText(std::string_view text, size_t longest);
inline Field textField(std::string text) {
    return {text, text};
}
inline Field numberField(int64_t number) {
    return {std::to_string(number), number};
}
constexpr const char* notAvailable = "N/A";

struct Line {
    std::vector<Field> fields;
    std::string remark = {}; ///< Shown in the status line while this line is selected.
};

/// The echo test's box in the status line.
struct StateBox {
    enum State { Waiting, Succeeded, Failed };
    State state = Waiting;
    std::string text = {};
};

struct Listing {
    enum Header { NoHeader, ColumnTitles, CentredTitle };

    Header header = NoHeader;
    std::string title;
    std::vector<Column> columns;
    int columnGap = 4;
    size_t sortColumn = 0;
    std::vector<Line> lines;

    std::optional<StateBox> stateBox;
    std::vector<std::string> statusFields;
    std::string remark;

    void sort();
    /// Each line's fields, separated by tabs.
    std::vector<std::string> texts() const;
    /// The status fields become the date and the time, after the number of lines when `counted` names them.
    void stamp(std::string_view counted = "");
};

}
