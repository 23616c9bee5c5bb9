#include "app/controls.h"

#include <algorithm>
#include <utility>

#include <QAbstractItemModel>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include "app/qt_text.h"

namespace korveline::app {
namespace {

// Stores the editor's text into its cell with every keystroke.
class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            QAbstractItemModel* model = view_->model();
            const QPersistentModelIndex cell(index);
            // textEdited covers typing, pasting, cutting and undo, and never fires for
            // the text that setEditorData puts in.
            QObject::connect(line, &QLineEdit::textEdited, line,
                             [model, cell](const QString& text) {
                                 if (cell.isValid()) {
                                     model->setData(cell, text, Qt::EditRole);
                                 }
                             });
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Every stored keystroke makes the view hand the cell's text back to the editor;
        // rewriting an equal text would move the caret to the end and clear the undo
        // history. A different text (a command rewrote the cell) is taken.
        if (const auto* line = qobject_cast<const QLineEdit*>(editor);
            line != nullptr && line->text() == index.data(Qt::EditRole).toString()) {
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    QAbstractItemView* view_;
};

// Keeps a widget against the left edge of its parent, as high as the parent.
class LeftAligner final : public QObject {
public:
    LeftAligner(QWidget* child, int width) : QObject(child), child_(child), width_(width) {
        child_->parentWidget()->installEventFilter(this);
        Follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == child_->parentWidget()) {
            Follow();
        }
        return false;
    }

private:
    void Follow() { child_->setGeometry(0, 0, width_, child_->parentWidget()->height()); }

    QWidget* child_;
    int width_;
};

FileDialog::ExecuteFn& ExecuteHook() {
    static FileDialog::ExecuteFn hook;
    return hook;
}

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();  // the grid has a header row but no row header column
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(this));
}

void StringGrid::SetRowCount(int rows) {
    setRowCount(rows);
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) {
        setCurrentCell(0, 0);
    }
}

void StringGrid::SetRowHeight(int height) {
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
    rows->setDefaultSectionSize(height);
    for (int row = 0; row < rowCount(); ++row) {
        setRowHeight(row, height);
    }
}

void StringGrid::AlignLeft(int width) {
    new LeftAligner(this, width);
}

void StringGrid::ReadCell(int col, int row, std::u16string& out) const {
    if (const QTableWidgetItem* cell = item(row, col)) {
        AssignFromQString(cell->text(), out);
    } else {
        out.clear();
    }
}

std::u16string StringGrid::Cells(int col, int row) const {
    std::u16string text;
    ReadCell(col, row, text);
    return text;
}

void StringGrid::SetCells(int col, int row, std::u16string_view text) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) {
        return;
    }
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(ToQString(text));
    } else if (!text.empty()) {  // a cell without an item already reads as empty
        setItem(row, col, new QTableWidgetItem(ToQString(text)));
    }
}

StringColumn::StringColumn(StringGrid* grid, std::u16string_view header, int width)
    : QObject(grid), index_(grid->columnCount()) {
    grid->setColumnCount(index_ + 1);
    grid->setHorizontalHeaderItem(index_, new QTableWidgetItem(ToQString(header)));
    grid->setColumnWidth(index_, width);
    if (grid->currentRow() < 0 && grid->rowCount() > 0) {
        grid->setCurrentCell(0, 0);
    }
}

void MemoLines::Add(std::u16string_view line) {
    const QTextCursor caret = edit_.textCursor();
    const bool follow = caret.atEnd() && !caret.hasSelection();
    // appendPlainText starts a new line only when the memo holds some text, which is
    // exactly the rule for the log's lines.
    edit_.appendPlainText(ToQString(line));
    if (follow) {
        edit_.moveCursor(QTextCursor::End);
        edit_.ensureCursorVisible();
    }
}

void MemoLines::Clear() {
    edit_.clear();
}

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

std::u16string Edit::Text() const {
    return FromQString(text());
}

void Edit::SetText(std::u16string_view text) {
    setText(ToQString(text));
}

FileDialog::FileDialog(Kind kind, QWidget* parent) : QObject(parent), kind_(kind), owner_(parent) {}

bool FileDialog::Execute() {
    if (const ExecuteFn hook = ExecuteHook()) {  // a copy: the hook may replace itself
        return hook(*this);
    }
    const std::unique_ptr<QFileDialog> dialog = MakeQtDialog();
    if (dialog->exec() != QDialog::Accepted) {
        return false;
    }
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) {
        return false;
    }
    // Qt decodes file names as UTF-8 and lists none that is not, so this is valid UTF-16;
    // the core turns it back into the same bytes (table/file_name.h).
    file_name_ = FromQString(chosen.front());
    return true;
}

FileDialog::ExecuteFn FileDialog::SetExecuteHook(ExecuteFn hook) {
    return std::exchange(ExecuteHook(), std::move(hook));
}

std::unique_ptr<QFileDialog> FileDialog::MakeQtDialog() const {
    auto dialog = std::make_unique<QFileDialog>(owner_);
    dialog->setNameFilters(QtNameFilters(filter_));
    if (kind_ == Kind::kSave) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    // Open, too, takes a name that does not exist; opening it then fails with a message.
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!file_name_.empty()) {
        dialog->selectFile(ToQString(file_name_));
    }
    return dialog;
}

QStringList FileDialog::QtNameFilters(std::u16string_view filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
        }
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')'));
    }
    return filters;
}

}  // namespace korveline::app
