#include "app/controls.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QAbstractItemModel>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include "app/message_box.h"
#include "app/qt_text.h"

namespace korveline::app {
namespace {

// Stores the editor's text into its cell with every keystroke, keeps a cell of any length
// whole, sends Tab on to the window's next control, and paints only what a cell can show.
class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The line editor's own limit is 32,767 characters; a cell has none.
            line->setMaxLength(std::numeric_limits<int>::max());
            QAbstractItemModel* model = grid_->model();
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

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // What was typed is in the cell already; an editor that holds the cell's text
        // has nothing to write, so opening and closing one never rewrites its cell.
        if (const auto* line = qobject_cast<const QLineEdit*>(editor);
            line != nullptr && line->text() == index.data(Qt::EditRole).toString()) {
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        // The base class turns every line feed of the whole text into a line separator:
        // a copy and a pass over megabytes for each paint. No screen shows more than this.
        constexpr qsizetype kMostShown = qsizetype{1} << 16;
        if (value.userType() == QMetaType::QString) {
            const QString text = value.toString();  // shared, not copied
            if (text.size() > kMostShown) {
                return QStyledItemDelegate::displayText(Head(text, kMostShown), locale);
            }
        }
        return QStyledItemDelegate::displayText(value, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The style lays out the whole text before it elides it; give it only the part
        // the cell can show. The cut text is still wider than the cell, so it is elided
        // as the whole text would be.
        const qsizetype shown =
            qsizetype{std::max(option->rect.width(), 1)} * StringGrid::kPaintedUnitsPerPixel;
        if (option->text.size() > shown) {
            option->text = Head(option->text, shown);
        }
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            const bool backtab =
                key->key() == Qt::Key_Backtab
                || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
            if (auto* editor = qobject_cast<QWidget*>(object);
                editor != nullptr && plain && (key->key() == Qt::Key_Tab || backtab)) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid_->FocusNextControl(!backtab);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // The first `units` UTF-16 units of `text`, not ending inside a surrogate pair.
    static QString Head(const QString& text, qsizetype units) {
        if (units > 0 && units < text.size() && text.at(units - 1).isHighSurrogate()) {
            --units;
        }
        return text.left(units);
    }

    StringGrid* grid_;
};

// "1 row", "2 rows".
QString Count(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// What the message box says when a pasted block of `rows` x `columns` cells, placed at row
// `top` of the column headed `column`, kept only `kept_rows` x `kept_columns` of them.
QString LeftOutMessage(qsizetype rows, qsizetype columns, int top, const QString& column,
                       qsizetype kept_rows, qsizetype kept_columns) {
    QStringList left_out;
    qsizetype left_out_count = 0;
    if (kept_rows < rows) {
        left_out.append(Count(rows - kept_rows, "row", "rows"));
        left_out_count += rows - kept_rows;
    }
    if (kept_columns < columns) {
        left_out.append(Count(columns - kept_columns, "column", "columns"));
        left_out_count += columns - kept_columns;
    }
    return QStringLiteral(
               "The pasted block has %1 and %2; from row %3, %4, the table holds %5 and %6 of "
               "it, so %7 %8 not pasted.")
        .arg(Count(rows, "row", "rows"), Count(columns, "column", "columns"))
        .arg(top)
        .arg(column, Count(kept_rows, "row", "rows"), Count(kept_columns, "column", "columns"),
             left_out.join(QStringLiteral(" and ")),
             QLatin1String(left_out_count == 1 ? "was" : "were"));
}

// The lines of pasted text, each split at its tabs.
QList<QStringList> BlockOfText(const QString& text) {
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (body.endsWith(QLatin1Char('\n'))) {
        body.chop(1);
    }
    QList<QStringList> block;
    for (const QString& line : body.split(QLatin1Char('\n'))) {
        block.append(line.split(QLatin1Char('\t')));
    }
    return block;
}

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
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);  // Tab goes on to the next control; the arrows move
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

void StringGrid::PasteText(const QString& text) {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || text.isEmpty()) {
        return;
    }
    const QList<QStringList> block = BlockOfText(text);
    const int top = current.row();
    const int left = current.column();
    if (block.size() == 1 && block.front().size() == 1) {
        SetCells(left, top, FromQString(block.front().front()));
        return;
    }
    qsizetype block_columns = 0;
    for (const QStringList& line : block) {
        block_columns = std::max(block_columns, line.size());
    }
    const qsizetype rows = std::min<qsizetype>(block.size(), rowCount() - top);
    const qsizetype columns = std::min<qsizetype>(block_columns, columnCount() - left);
    for (qsizetype r = 0; r < rows; ++r) {
        const QStringList& line = block[r];
        for (qsizetype c = 0; c < std::min(columns, line.size()); ++c) {
            SetCells(left + static_cast<int>(c), top + static_cast<int>(r), FromQString(line[c]));
        }
    }
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(top, left, top + static_cast<int>(rows) - 1,
                                                left + static_cast<int>(columns) - 1),
                     true);
    if (rows == block.size() && columns == block_columns) {
        return;
    }
    const QTableWidgetItem* header = horizontalHeaderItem(left);
    ShowMessage(FromQString(
        LeftOutMessage(block.size(), block_columns, top,
                       header != nullptr ? header->text() : QString::number(left), rows, columns)));
}

QString StringGrid::CopyText() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    QTableWidgetSelectionRange range(currentRow(), currentColumn(), currentRow(), currentColumn());
    if (ranges.size() == 1) {
        range = ranges.front();
    }
    QStringList rows;
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        QStringList cells;
        for (int col = range.leftColumn(); col <= range.rightColumn(); ++col) {
            const QTableWidgetItem* cell = item(row, col);
            cells.append(cell != nullptr ? cell->text() : QString());
        }
        rows.append(cells.join(QLatin1Char('\t')));
    }
    return rows.join(QLatin1Char('\n'));
}

void StringGrid::EmptySelectedCells() {
    QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid()) {
        cells.append(currentIndex());
    }
    for (const QModelIndex& cell : cells) {
        SetCells(cell.column(), cell.row(), u"");
    }
}

void StringGrid::FocusNextControl(bool forward) {
    QWidget* next = this;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != this
             && (isAncestorOf(next) || !next->isVisible() || !next->isEnabled()
                 || (next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus
                 || next->focusProxy() != nullptr || next->window() != window()));
    if (next != this) {
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
}

bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const QTableWidgetItem* cell = index.isValid() ? item(index.row(), index.column()) : nullptr;
    if (cell != nullptr && cell->text().size() > kMaxEditedUnits
        && (trigger & (DoubleClicked | EditKeyPressed | AnyKeyPressed)) != 0) {
        if (trigger == AnyKeyPressed) {
            const auto* key = event != nullptr && event->type() == QEvent::KeyPress
                                  ? static_cast<const QKeyEvent*>(event)
                                  : nullptr;
            if (key == nullptr || key->text().isEmpty() || !key->text().front().isPrint()) {
                return false;
            }
            // Typing replaces a cell's text in any case; the editor starts empty rather
            // than laying out the text the key is about to replace.
            SetCells(index.column(), index.row(), u"");
        } else {
            ShowMessage(FromQString(
                QStringLiteral("This cell holds %1 characters, too many to edit in place. Type "
                               "to replace it, press Delete to empty it, or Ctrl+C to copy it.")
                    .arg(cell->text().size())));
            return false;
        }
    }
    return QTableWidget::edit(index, trigger, event);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (state() != EditingState) {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(CopyText());
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            PasteText(QGuiApplication::clipboard()->text());
            return;
        }
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
            && modifiers == Qt::NoModifier) {
            EmptySelectedCells();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

bool StringGrid::focusNextPrevChild(bool next) {
    FocusNextControl(next);
    return true;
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
    // A selection kept in place by the last append, untouched since, still counts as
    // standing at the end: every line of a command comes into view, not only its first.
    const bool caret_at_end = caret.atEnd()
                              || (selection_followed_ && caret.anchor() == followed_anchor_
                                  && caret.position() == followed_position_);
    const bool follow = caret_at_end && !caret.hasSelection();
    const int anchor = caret.anchor();
    const int position = caret.position();
    QScrollBar* vertical = edit_.verticalScrollBar();
    QScrollBar* horizontal = edit_.horizontalScrollBar();
    const int vertical_before = vertical->value();
    const int horizontal_before = horizontal->value();
    // appendPlainText starts a new line only when the memo holds some text, which is
    // exactly the rule for the log's lines. A caret or selection end at the end of the
    // text moves along with the insertion; it is put back below.
    edit_.appendPlainText(ToQString(line));
    if (follow) {
        edit_.moveCursor(QTextCursor::End);
        horizontal->setValue(0);  // the new line shows from its start
        edit_.ensureCursorVisible();
        vertical->setValue(vertical->maximum());  // the last line wholly, at the bottom
        selection_followed_ = false;
        return;
    }
    QTextCursor kept = edit_.textCursor();
    kept.setPosition(anchor);
    kept.setPosition(position, QTextCursor::KeepAnchor);
    int vertical_after = vertical_before;
    int horizontal_after = horizontal_before;
    if (caret_at_end) {
        // A selection up to the end: the new line comes into view as the caret's would.
        // The memo lays out its text only when asked, so it is asked the caret's way.
        edit_.moveCursor(QTextCursor::End);
        horizontal->setValue(0);
        edit_.ensureCursorVisible();
        vertical_after = vertical->maximum();
        horizontal_after = horizontal->value();
    }
    edit_.setTextCursor(kept);
    vertical->setValue(vertical_after);
    horizontal->setValue(horizontal_after);
    selection_followed_ = caret_at_end;
    followed_anchor_ = anchor;
    followed_position_ = position;
}

void MemoLines::Clear() {
    edit_.clear();
    selection_followed_ = false;
}

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);  // Tab moves on to the next control, as in a form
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
