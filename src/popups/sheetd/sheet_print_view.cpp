// A sheet on paper: as many rows to a page as fit, and the columns that do not fit on further pages.
#include "popups/sheetd/sheet_view.h"
#include "ui/printing/print_job.h"
#include "ui/view.h"

namespace norvessa::sheetd {
namespace {

constexpr std::string_view jobName = "Printing spread sheet in progress ...";
constexpr int fontPoints = 8;
constexpr int headerRows = 2;

struct PrintedColumn {
    size_t column;
    int width;
};
using Band = std::vector<PrintedColumn>;

class SheetPrinter {
public:
    SheetPrinter(ui::PrintJob& job, const Sheet& sheet) : job_(job), painter_(job.painter()), sheet_(sheet) {
        painter_.setFont(QFont("Arial", fontPoints, QFont::Bold));
        padding_ = painter_.fontMetrics().averageCharWidth();
        rowHeight_ = painter_.fontMetrics().height() + padding_;
    }

    bool print(std::string_view header) {
        const int titleRows = !sheet_.has(SheetNoColumnTitles);
        const size_t rowsOnPage =
            std::max(job_.printableSize().height() / rowHeight_ - headerRows - titleRows, 1);
        const std::vector<Band> bands = layOutBands();
        int page = 0;
        for (size_t first = 1; first <= std::max<size_t>(sheet_.rows().size(), 1); first += rowsOnPage)
            for (const Band& band : bands) {
                if (++page > 1 && !job_.newPage())
                    return false;
                drawHeader(header, page);
                if (titleRows)
                    drawRow(band, 0);
                for (size_t row = first; row < first + rowsOnPage && row <= sheet_.rows().size(); ++row)
                    drawRow(band, row);
            }
        return job_.finish();
    }

private:
    QString text(size_t row, size_t column) const {
        if (row == 0)
            return column == 0 ? QString() : ui::toQt(sheet_.columns()[column - 1].title);
        return ui::toQt(sheet_.rows()[row - 1].cells[column]);
    }

    PrintedColumn measure(size_t column, int room) const {
        int widest = 0;
        for (size_t row = 0; row <= sheet_.rows().size(); ++row)
            widest = std::max(widest, painter_.fontMetrics().horizontalAdvance(text(row, column)));
        return {column, std::min(widest + 2 * padding_, room)};
    }

    /// Each band starts with the row titles.
    std::vector<Band> layOutBands() const {
        const int pageWidth = job_.printableSize().width();
        const Band titles = sheet_.has(SheetNoRowTitles) ? Band() : Band{measure(0, pageWidth / 2)};
        const int room = pageWidth - (titles.empty() ? 0 : titles.front().width);
        std::vector<Band> bands{titles};
        int used = 0;
        for (size_t column = 1; column <= sheet_.columns().size(); ++column) {
            if (sheet_.columns()[column - 1].hidden)
                continue;
            const PrintedColumn printed = measure(column, room);
            if ((used += printed.width) > room) {
                bands.push_back(titles);
                used = printed.width;
            }
            bands.back().push_back(printed);
        }
        return bands;
    }

    void useBold(bool bold) {
        painter_.setFont(QFont("Arial", fontPoints, bold ? QFont::Bold : QFont::Normal));
    }

    void drawHeader(std::string_view header, int page) {
        const QRect line(0, 0, job_.printableSize().width(), rowHeight_);
        useBold(true);
        painter_.drawText(line, Qt::AlignLeft | Qt::TextSingleLine, ui::toQt(header));
        painter_.drawText(line, Qt::AlignRight, QString("Page %1").arg(page));
        top_ = headerRows * rowHeight_;
    }

    void drawRow(const Band& band, size_t row) {
        using Style = ui::Grid::Style;
        QRect cell(0, top_, 0, rowHeight_);
        for (const auto& [column, width] : band) {
            const Style style =
                row == 0 || column == 0 ? Style::BoldText : sheet_.columns()[column - 1].style;
            cell.setWidth(width);
            useBold(style == Style::BoldText);
            painter_.drawRect(cell);
            painter_.drawText(cell.adjusted(padding_, 0, -padding_ / 2, 0),
                              Qt::AlignVCenter | (style == Style::Number ? Qt::AlignRight : Qt::AlignLeft),
                              text(row, column));
            cell.translate(width, 0);
        }
        top_ += rowHeight_;
    }

    ui::PrintJob& job_;
    QPainter& painter_;
    const Sheet& sheet_;
    int padding_ = 0;
    int rowHeight_ = 0;
    int top_ = 0;
};

}

bool printSheet(const Sheet& sheet, std::string_view header) {
    const auto printer = ui::defaultPrinter();
    if (!printer)
        return false;
    ui::PrintJob job(*printer, jobName);
    return job.ok() && SheetPrinter(job, sheet).print(header);
}

}
