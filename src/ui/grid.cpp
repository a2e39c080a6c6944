// The grid widget: a table view over plain rows of texts.
#include "ui/grid_view.h"
#include "ui/view.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <set>

namespace norvessa::ui {
namespace {

using Style = Grid::Style;

QFont inBold(QFont font) {
    font.setBold(true);
    return font;
}

class GridModel final : public QAbstractTableModel {
public:
    std::vector<Grid::Column> columns;
    std::vector<Grid::Row> rows;
    QFont font;
    std::function<void(int row, int column, bool checked)> onToggle;

    void change(const std::function<void()>& edit) {
        beginResetModel();
        edit();
        endResetModel();
    }

    QString text(int row, int column) const {
        if (row == 0)
            return column > 0 ? toQt(columns[column - 1].title) : QString();
        const auto& cells = rows[row - 1].cells;
        return column < std::ssize(cells) ? toQt(cells[column]) : QString();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::ssize(rows);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::ssize(columns);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const Style style = columns[index.column()].style;
        if (role == Qt::DisplayRole)
            return text(index.row() + 1, index.column() + 1);
        if (role == Qt::CheckStateRole && style == Style::CheckBox)
            return rows[index.row()].checked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole && style == Style::Number)
            return int{Qt::AlignRight | Qt::AlignVCenter};
        return role == Qt::FontRole && style == Style::BoldText ? inBold(font) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const bool ofColumn = orientation == Qt::Horizontal;
        if (section < 0 || section >= (ofColumn ? columnCount() : rowCount()))
            return {};
        if (role == Qt::DisplayRole)
            return ofColumn ? text(0, section + 1) : text(section + 1, 0);
        return role == Qt::FontRole && ofColumn && columns[section].marked ? inBold(font) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const bool checkable = index.isValid() && columns[index.column()].style == Style::CheckBox;
        return QAbstractTableModel::flags(index) | (checkable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole)
            return false;
        const bool checked = rows[index.row()].checked = value.toInt() == Qt::Checked;
        Q_EMIT dataChanged(index, index);
        onToggle(index.row() + 1, index.column() + 1, checked);
        return true;
    }
};

class GridWidget final : public QTableView, public Grid {
public:
    GridWidget(HWND window, uint16_t id) : window_(window), id_(id) {
        setObjectName(QString::number(id));
        model_->setParent(this);
        model_->onToggle = [this](int row, int column, bool checked) {
            post(GridEvent::Toggled, row, column, checked);
        };
        setModel(model_);
        setWordWrap(false);
        setAlternatingRowColors(true);
        setCornerButtonEnabled(false);
        setSelectionMode(Selection::None);
        horizontalHeader()->setHighlightSections(false);
        verticalHeader()->setHighlightSections(false);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        for (QWidget* const part : {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()})
            part->installEventFilter(this);
        corner_->installEventFilter(this);
    }

    void setColumns(std::vector<Column> columns) override {
        if (columns.size() == model_->columns.size()) // Keeps the widths and the selection.
            model_->columns = std::move(columns);
        else
            model_->change([&] { model_->columns = std::move(columns); });
        for (int i = 0; i < model_->columnCount(); ++i)
            setColumnHidden(i, model_->columns[i].hidden);
        model_->font = font();
        verticalHeader()->setMinimumSectionSize(0);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + rowPadding);
        update();
    }

    void setRows(std::vector<Row> rows) override {
        std::vector<int> widths;
        for (int i = 0; i < model_->columnCount(); ++i)
            widths.push_back(columnWidth(i));
        model_->change([&] { model_->rows = std::move(rows); });
        for (int i = 0; i < model_->columnCount(); ++i)
            model_->columns[i].hidden ? hideColumn(i) : setColumnWidth(i, widths[i]);
    }

    const std::vector<Row>& rows() const override { return model_->rows; }

    void showTitles(bool columnTitles, bool rowTitles) override {
        horizontalHeader()->setHidden(!columnTitles);
        verticalHeader()->setHidden(!rowTitles);
    }

    void setSelectionMode(Selection mode) override {
        QTableView::setSelectionMode(mode == Selection::None     ? NoSelection
                                     : mode == Selection::OneRow ? SingleSelection
                                                                 : ExtendedSelection);
        setSelectionBehavior(mode == Selection::Cells ? SelectItems : SelectRows);
    }

    void selectAllRows() override {
        const QModelIndex last = model_->index(model_->rowCount() - 1, model_->columnCount() - 1);
        selectionModel()->select(QItemSelection(model_->index(0, 0), last),
                                 QItemSelectionModel::ClearAndSelect);
    }

    void selectRows(const std::vector<int>& rows) override {
        QItemSelection runs;
        for (auto first = rows.begin(); first != rows.end();) {
            auto last = first;
            while (last + 1 != rows.end() && last[1] == *last + 1)
                ++last;
            runs.select(model_->index(*first - 1, 0), model_->index(*last - 1, model_->columnCount() - 1));
            first = last + 1;
        }
        selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect);
    }

    void selectRow(int row) override {
        selectionModel()->select(model_->index(row - 1, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    std::vector<int> selectedRows() const override {
        std::set<int> selected;
        for (const QItemSelectionRange& range : selectionModel()->selection())
            for (int row = range.top(); row <= range.bottom(); ++row)
                selected.insert(row + 1);
        return {selected.begin(), selected.end()};
    }

    void fitColumn(int column, int margin) override {
        if (column < 0 || column > model_->columnCount())
            return;
        // Measuring is slow, so texts that are clearly shorter than the longest so far are passed over.
        const QFontMetrics metrics(inBold(font()));
        qsizetype longest = 0;
        int widest = 0;
        for (int row = 0; row <= model_->rowCount(); ++row) {
            const QString text = model_->text(row, column);
            longest = std::max(longest, text.size());
            if (2 * text.size() > longest && (row < rowsAlwaysMeasured || text.size() == longest))
                widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        const int width = widest + std::max(margin * metrics.averageCharWidth(), leastMargin);
        column == 0 ? verticalHeader()->setFixedWidth(width) : setColumnWidth(column - 1, width);
    }

    Size fullSize() const override {
        const int titlesWidth =
            std::max(verticalHeader()->minimumWidth(), verticalHeader()->sizeHint().width());
        return {2 * frameWidth() + horizontalHeader()->length() +
                    (verticalHeader()->isHidden() ? 0 : titlesWidth),
                2 * frameWidth() + verticalHeader()->length() +
                    (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height())};
    }

private:
    static constexpr int rowPadding = 6;
    static constexpr int leastMargin = 10;
    static constexpr int rowsAlwaysMeasured = 500;

    void post(GridEvent::Kind kind, int row, int column, bool checked = false) const {
        postMessage(window_, WM_GRID_EVENT, id_,
                    std::bit_cast<LPARAM>(GridEvent{kind, checked, static_cast<uint16_t>(column), row}));
    }

    bool eventFilter(QObject* part, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto& mouse = *static_cast<QMouseEvent*>(event);
            const bool onColumnTitles = part == horizontalHeader()->viewport() || part == corner_;
            const bool onRowTitles = part == verticalHeader()->viewport() || part == corner_;
            const int row = onColumnTitles ? 0 : rowAt(mouse.pos().y()) + 1;
            const int column = onRowTitles ? 0 : columnAt(mouse.pos().x()) + 1;
            const bool onCell = (row > 0 || onColumnTitles) && (column > 0 || onRowTitles);
            if (onCell && mouse.button() == Qt::RightButton)
                post(GridEvent::RightClicked, row, column);
            else if (onCell && event->type() == QEvent::MouseButtonDblClick)
                post(GridEvent::DoubleClicked, row, column);
        }
        return QTableView::eventFilter(part, event);
    }

    HWND window_;
    uint16_t id_;
    GridModel* model_ = new GridModel;
    QAbstractButton* corner_ = findChild<QAbstractButton*>(); ///< The title of the row titles.
};

}

QTableView* makeGrid(HWND window, uint16_t id) {
    return new GridWidget(window, id);
}

Grid* gridOf(HWND window, uint16_t id) {
    return findControl<Grid>(window, id);
}

}
