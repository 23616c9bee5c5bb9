/*
 * Keeps a table of text cells, with its editing, clipboard, undo steps and keyboard moves. Cell
 * texts change along two paths: commands write through WriteCell inside RecordChange, which
 * compares the whole grid before and after, while keystrokes go through StoreTyping, which looks
 * at one cell. Both hand a GridChange to `record_`, and `recording_` keeps a change made inside
 * another from becoming a step of its own. Tab and Enter share `begun_row_` and `begun_col_`,
 * through which Enter finds the column where a row was begun. The open editor is looked up at the
 * current cell, so it is closed before the current cell moves.
 */
#include "app/string_grid.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include "app/application.h"
#include "app/cell_delegate.h"
#include "app/message_box.h"
#include "app/paste_block.h"
#include "app/qt_text.h"
#include "calc/cell_reading.h"
#include "table/cell_table.h"

namespace korveline::app {
namespace {

// Keeps a widget against the left edge of its parent, as high as the parent.
class LeftAligner final : public QObject {
public:
    // `child` must already have a parent widget, which is watched from here on. The aligner is a
    // QObject child of `child` and so is deleted with it. The first Follow places the widget
    // without waiting for a resize.
    LeftAligner(QWidget* child, int width) : QObject(child), child_(child), width_(width) {
        child_->parentWidget()->installEventFilter(this);
        Follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == child_->parentWidget()) {
            Follow();
        }
        // False lets the parent go on to handle its own resize; true would swallow the event.
        return false;
    }

private:
    // The geometry is in the parent's coordinates, so 0, 0 is its top-left corner.
    void Follow() { child_->setGeometry(0, 0, width_, child_->parentWidget()->height()); }

    QWidget* child_;
    int width_;
};

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();  // the grid has a header row but no row header column
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);  // Tab goes on to the next control; the arrows move
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(this));
    actions_.cut = MakeEditAction(
        QStringLiteral("Cu&t"), QKeySequence::keyBindings(QKeySequence::Cut),
        [](QLineEdit& editor) { editor.cut(); }, [this] { CutToClipboard(); });
    actions_.copy = MakeEditAction(
        QStringLiteral("&Copy"), QKeySequence::keyBindings(QKeySequence::Copy),
        [](QLineEdit& editor) { editor.copy(); }, [this] { CopyToClipboard(); });
    actions_.paste = MakeEditAction(
        QStringLiteral("&Paste"), QKeySequence::keyBindings(QKeySequence::Paste),
        [](QLineEdit& editor) { editor.paste(); }, [this] { PasteFromClipboard(); });
    // Backspace empties cells too, as in a spreadsheet; in an open editor it stays the
    // editor's key.
    QList<QKeySequence> delete_keys = QKeySequence::keyBindings(QKeySequence::Delete);
    // Appended, not put first: a menu shows the first key of an action's list, which stays the
    // platform's own Delete key.
    delete_keys.append(QKeySequence(Qt::Key_Backspace));
    actions_.del = MakeEditAction(
        QStringLiteral("&Delete"), delete_keys, [](QLineEdit& editor) { editor.del(); },
        [this] { EmptySelectedCells(); });
    actions_.select_all = MakeEditAction(
        QStringLiteral("Select &All"), QKeySequence::keyBindings(QKeySequence::SelectAll),
        [](QLineEdit& editor) { editor.selectAll(); }, [this] { selectAll(); });
}

// Whether the editor or the table is meant is decided each time the action is triggered, not when
// it is made, so one action serves both the menu and the keys. The grid owns the action.
QAction* StringGrid::MakeEditAction(const QString& text, const QList<QKeySequence>& keys,
                                    std::function<void(QLineEdit& editor)> on_editor,
                                    std::function<void()> on_table) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    // The keys work in the table and its editor; the other boxes keep theirs.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut with a widget context works only for widgets the action was added to; having the
    // grid as parent is not enough.
    addAction(action);
    connect(action, &QAction::triggered, this,
            [this, on_editor = std::move(on_editor), on_table = std::move(on_table)] {
                RunGuarded([&] {
                    if (QLineEdit* editor = OpenEditor()) {
                        on_editor(*editor);
                    } else {
                        on_table();
                    }
                });
            });
    return action;
}

void StringGrid::ShowNumbersBy(const numtext::TFormatSettings& settings) {
    number_settings_ = settings;
    // Only the painting depends on the settings, so a repaint is enough and no cell is touched.
    viewport()->update();
}

bool StringGrid::ShowsAsNumber(const QString& text) const {
    if (!number_settings_) {
        return false;
    }
    // Views the string's own UTF-16 units without a copy; the view is used only during this call.
    return calc::ReadsAsNumber(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<std::size_t>(text.size())),
                               *number_settings_);
}

// Rows cut off by a smaller count lose their texts, and no step is recorded for it. While the grid
// has no columns, no cell becomes current.
void StringGrid::SetRowCount(int rows) {
    setRowCount(rows);
    MakeFirstCellCurrent();
}

void StringGrid::SetRowHeight(int height) {
    QHeaderView* rows = verticalHeader();
    // The minimum comes first, as the header holds sections to it, and it is only ever lowered:
    // with a minimum of 20, a height of 16 brings it to 16, while a height of 30 leaves it at 20.
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
    rows->setDefaultSectionSize(height);
    // The default height serves rows added later; the loop sets those already there, whatever
    // height they had.
    for (int row = 0; row < rowCount(); ++row) {
        setRowHeight(row, height);
    }
}

void StringGrid::AlignLeft(int width) {
    // Needs the grid to have its parent by now. The aligner belongs to the grid, so no pointer is
    // kept.
    new LeftAligner(this, width);
}

void StringGrid::ReadCell(int col, int row, std::u16string& out) const {
    // item() is null both for a cell that was never filled and for one outside the grid, so both
    // read as empty.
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

void StringGrid::WriteCell(int col, int row, std::u16string_view text) {
    const QTableWidgetItem* cell = item(row, col);
    // An equal text leaves the cell alone, and its string shared with the history.
    const QStringView now = cell != nullptr ? QStringView(cell->text()) : QStringView();
    // A cell without an item compares as the empty text, so emptying it again does nothing and
    // makes no item.
    if (now != QStringView(text.data(), static_cast<qsizetype>(text.size()))) {
        PlaceText(col, row, ToQString(text));
    }
}

void StringGrid::RestoreCell(int col, int row, const QString& text) {
    PlaceText(col, row, text);
}

void StringGrid::PlaceText(int col, int row, const QString& text) {
    // WriteCell and RestoreCell rely on this check, as neither looks at the bounds itself.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) {
        return;
    }
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
    } else if (!text.isEmpty()) {  // a cell without an item already reads as empty
        setItem(row, col, new QTableWidgetItem(text));
    }
}

void StringGrid::SetHistory(RecordFn record) {
    record_ = std::move(record);
}

// Takes a copy of all texts, runs `change`, and lets a scope guard compare the texts afterwards
// and record the differing cells. `change` must keep the number of rows and columns, because the
// two lists are compared position by position.
void StringGrid::RecordChange(const QString& text, const std::function<void()>& change) {
    // Inside another change this one simply runs, and the outer comparison finds its cells: "Cut"
    // calls EmptySelectedCells, whose own "Delete" step is then not made.
    if (!record_ || recording_) {
        change();
        return;
    }
    recording_ = true;
    // The strings are implicitly shared with the cells, so this copies no characters, even for
    // very long texts.
    const std::vector<QString> before = Texts();
    const GridSelection selection_before = Selection();
    // Recorded on every way out: what a change that throws did is on the grid too.
    const auto record = qScopeGuard([&] {
        recording_ = false;
        const std::vector<QString> after = Texts();
        std::vector<CellChange> cells;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const QString& old_text = before[i];
            const QString& new_text = after[i];
            // An untouched cell still shares its characters with the earlier copy, so the same
            // pointer and size prove it unchanged without reading the text. Only strings stored
            // apart are compared by content.
            const bool same_string =
                old_text.constData() == new_text.constData() && old_text.size() == new_text.size();
            if (!same_string && old_text != new_text) {
                const int columns = columnCount();
                // Turns the position in the row-by-row list back into a cell: with 3 columns,
                // position 7 is row 2, column 1.
                cells.push_back({static_cast<int>(i) / columns, static_cast<int>(i) % columns,
                                 old_text, new_text});
            }
        }
        // `record_` is tested again because `change` may have called SetHistory. The new step is
        // handed over as a bare pointer, and the grid keeps none.
        if (!cells.empty() && record_) {
            record_(new GridChange(*this, text, std::move(cells), selection_before, Selection()));
        }
    });
    change();
}

// The order, row by row and within a row by column, is what RecordChange's arithmetic counts on.
std::vector<QString> StringGrid::Texts() const {
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(rowCount()) * static_cast<std::size_t>(columnCount()));
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            const QTableWidgetItem* cell = item(row, col);
            texts.push_back(cell != nullptr ? cell->text() : QString());
        }
    }
    return texts;
}

GridSelection StringGrid::Selection() const {
    return {currentRow(), currentColumn(), selectedRanges()};
}

void StringGrid::SetSelection(const GridSelection& selection) {
    // The current cell is set first, because setCurrentCell also changes the selection; the
    // clearing below removes that before the blocks are selected. A negative row or column leaves
    // the current cell where it was.
    if (selection.row >= 0 && selection.col >= 0) {
        setCurrentCell(selection.row, selection.col);
    }
    clearSelection();
    for (const QTableWidgetSelectionRange& block : selection.blocks) {
        setRangeSelected(block, true);
    }
    if (currentIndex().isValid()) {
        scrollTo(currentIndex());
    }
}

// Column comes first here, as in the grid's other cell methods, while GridSelection and Qt's
// ranges take the row first.
void StringGrid::SelectCell(int col, int row) {
    SetSelection({row, col, {QTableWidgetSelectionRange(row, col, row, col)}});
}

QLineEdit* StringGrid::OpenEditor() const {
    // Finds the editor through the current cell, so it must be asked before the current cell
    // changes. An editor that is not a QLineEdit gives nullptr.
    return state() == EditingState ? qobject_cast<QLineEdit*>(indexWidget(currentIndex()))
                                   : nullptr;
}

void StringGrid::CloseEditor() {
    if (QLineEdit* editor = OpenEditor()) {
        // Committing comes first, since closing alone does not store the text. NoHint keeps the
        // view from opening another cell's editor.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Compares just the one cell instead of going through RecordChange, so a keystroke does not list
// the whole grid. The selection is the same before and after, as typing does not move it.
void StringGrid::StoreTyping(int session, const QModelIndex& cell, const QString& text) {
    if (!cell.isValid()) {
        return;
    }
    const int row = cell.row();
    const int col = cell.column();
    const QTableWidgetItem* item_before = item(row, col);
    const QString before = item_before != nullptr ? item_before->text() : QString();
    model()->setData(cell, text, Qt::EditRole);
    // Inside RecordChange no step is made here, since the outer comparison picks up the cell. A
    // text equal to the old one makes no step either.
    if (record_ && !recording_ && before != text) {
        const GridSelection here = Selection();
        record_(new GridChange(*this, QStringLiteral("Typing"), {{row, col, before, text}}, here,
                               here, session));
    }
}

void StringGrid::PasteText(const QString& text) {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || text.isEmpty()) {
        return;
    }
    const QList<QStringList> block = PasteBlock(text);
    const int top = current.row();
    const int left = current.column();
    // A single field goes into the current cell and leaves the selection as it is; nothing can be
    // left out, so there is no message.
    if (block.size() == 1 && block.front().size() == 1) {
        WriteCell(left, top, FromQString(block.front().front()));
        return;
    }
    // The longest line gives the block its width: lines of 2 and 3 fields make 3 columns.
    qsizetype block_columns = 0;
    for (const QStringList& line : block) {
        block_columns = std::max(block_columns, line.size());
    }
    // Cuts the block to what fits: 3 lines pasted at row 98 of a 100-row grid leave min(3, 100 -
    // 98) = 2 rows.
    const qsizetype rows = std::min<qsizetype>(block.size(), rowCount() - top);
    const qsizetype columns = std::min<qsizetype>(block_columns, columnCount() - left);
    for (qsizetype r = 0; r < rows; ++r) {
        const QStringList& line = block[r];
        // A line shorter than the block writes just its own fields; the cells to the right of them
        // keep their text.
        for (qsizetype c = 0; c < std::min(columns, line.size()); ++c) {
            WriteCell(left + static_cast<int>(c), top + static_cast<int>(r), FromQString(line[c]));
        }
    }
    clearSelection();
    // The range's last row and column are inclusive, hence the - 1: 2 rows from row 98 end at row
    // 99.
    setRangeSelected(QTableWidgetSelectionRange(top, left, top + static_cast<int>(rows) - 1,
                                                left + static_cast<int>(columns) - 1),
                     true);
    if (rows == block.size() && columns == block_columns) {
        return;
    }
    const QTableWidgetItem* header = horizontalHeaderItem(left);
    ShowMessage(FromQString(PasteLeftOutMessage(
        block.size(), block_columns, top,
        header != nullptr ? header->text() : QString::number(left), rows, columns)));
}

QString StringGrid::CopyText() const {
    const QList<QTableWidgetSelectionRange> blocks = SelectedBlocks();
    // Anything but exactly one block falls back to the current cell. With no current cell either,
    // the range is the single cell (-1, -1), which has no item, and the result is the empty text.
    const QTableWidgetSelectionRange range =
        blocks.size() == 1 ? blocks.front()
                           : QTableWidgetSelectionRange(currentRow(), currentColumn(), currentRow(),
                                                        currentColumn());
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
    RecordChange(QStringLiteral("Delete"), [this] {
        for (const QTableWidgetSelectionRange& block : SelectedBlocks()) {
            for (int row = block.topRow(); row <= block.bottomRow(); ++row) {
                for (int col = block.leftColumn(); col <= block.rightColumn(); ++col) {
                    // Cells that are already empty are left alone by WriteCell, so Delete on an
                    // empty selection records no step.
                    WriteCell(col, row, u"");
                }
            }
        }
    });
}

void StringGrid::CopyToClipboard() const {
    QGuiApplication::clipboard()->setText(CopyText());
}

void StringGrid::CutToClipboard() {
    // Copied before the emptying, which would otherwise leave nothing to copy.
    CopyToClipboard();
    RecordChange(QStringLiteral("Cut"), [this] { EmptySelectedCells(); });
}

void StringGrid::PasteFromClipboard() {
    // PasteText selects the pasted block inside the change, so the step's later selection is that
    // block and redo can bring it back.
    RecordChange(QStringLiteral("Paste"),
                 [this] { PasteText(QGuiApplication::clipboard()->text()); });
}

void StringGrid::MakeFirstCellCurrent() {
    // An existing current cell is kept, so adding rows does not move the user.
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) {
        setCurrentCell(0, 0);
    }
}

QList<QTableWidgetSelectionRange> StringGrid::SelectedBlocks() const {
    QList<QTableWidgetSelectionRange> blocks = selectedRanges();
    if (blocks.isEmpty() && currentIndex().isValid()) {
        blocks.append(QTableWidgetSelectionRange(currentRow(), currentColumn(), currentRow(),
                                                 currentColumn()));
    }
    return blocks;
}

void StringGrid::FocusNextControl(bool forward) {
    QWidget* next = this;
    // The focus chain is a ring, so the walk ends at the latest back at the grid, and then the
    // focus stays put. Passed over are the grid's own children, hidden or disabled widgets, those
    // that hand their focus to another, and those of other windows. The policy is compared with
    // the whole TabFocus mask: StrongFocus contains it and qualifies, ClickFocus does not.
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

void StringGrid::TabFromEditor(bool forward) {
    const int row = currentRow();
    const int col = currentColumn();
    // Forward goes from Time to Amount, backward from Amount to Time; an edit in any other column
    // leaves the grid.
    const int to = forward ? table::kColAmount : table::kColTime;
    const int from = forward ? table::kColTime : table::kColAmount;
    CloseEditor();
    if (row < 0 || col != from) {
        FocusNextControl(forward);
        return;
    }
    // Going forward, the Time column is passed on as the row's beginning for EnterDown; going back
    // passes -1, which forgets it.
    MoveTo(row, to, forward ? from : -1);
}

void StringGrid::EnterDown() {
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    // Worked out before the editor closes and the move resets the beginning. After Tab from Time
    // to Amount in row 4, Enter goes to Time in row 5; without that Tab it stays in its column.
    const int col = begun_row_ == row && begun_col_ >= 0 ? begun_col_ : currentColumn();
    CloseEditor();
    // On the last row, min keeps the row, but the column can still go back to the beginning.
    MoveTo(std::min(row + 1, rowCount() - 1), col, -1);
}

void StringGrid::MoveTo(int row, int col, int begun_at) {
    // Tells currentChanged that this move is the grid's own; the beginning is set below, once the
    // move is done.
    moving_ = true;
    SelectCell(col, row);
    moving_ = false;
    // Both fields are set together: a `begun_at` of -1 clears the row too, so no row stays
    // remembered without its column.
    begun_row_ = begun_at >= 0 ? row : -1;
    begun_col_ = begun_at;
    setFocus(Qt::OtherFocusReason);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    // Arrows, clicks and a selection put back by SetSelection come through here with `moving_`
    // false, so a later Enter goes straight down.
    if (!moving_) {
        begun_row_ = -1;  // moved some other way: the row's beginning is forgotten
        begun_col_ = -1;
    }
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is dropped so that it counts as a plain
    // Enter. With Shift, Ctrl or Alt the key goes on to the table.
    const Qt::KeyboardModifiers others =
        event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (enter && others == Qt::NoModifier && state() != EditingState) {
        EnterDown();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Stands between the triggers and the table's own editing to keep over-long texts out of the line
// editor. The limit itself still opens: 131072 units are edited in place, 131073 are not.
bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const QTableWidgetItem* cell = index.isValid() ? item(index.row(), index.column()) : nullptr;
    if (cell != nullptr && cell->text().size() > kMaxEditedUnits
        && (trigger & (DoubleClicked | EditKeyPressed | AnyKeyPressed)) != 0) {
        // Typing empties the cell and then goes on to open the editor. With `edit_sessions_` at 4
        // the emptying is stored under session 5, the number the next NewEditSession returns.
        if (trigger == AnyKeyPressed) {
            const auto* key = event != nullptr && event->type() == QEvent::KeyPress
                                  ? static_cast<const QKeyEvent*>(event)
                                  : nullptr;
            // Only a key that produces a printable character may replace the text; without this
            // test a bare function key or a control combination would empty the cell.
            if (key == nullptr || key->text().isEmpty() || !key->text().front().isPrint()) {
                return false;
            }
            // Typing replaces a cell's text in any case; the editor starts empty rather
            // than laying out the text the key is about to replace. The emptying is the
            // first keystroke of the editor about to open, one step with the others.
            StoreTyping(edit_sessions_ + 1, index, QString());
        } else {
            ShowMessage(FromQString(
                QStringLiteral("This cell holds %1 characters, too many to edit in place. Type "
                               "to replace it, press Delete to empty it, or Ctrl+C to copy it.")
                    .arg(cell->text().size())));
            return false;
        }
    }
    // Reached by cells within the limit and by a long one just emptied above.
    return QTableWidget::edit(index, trigger, event);
}

bool StringGrid::focusNextPrevChild(bool next) {
    FocusNextControl(next);
    // True tells Qt that the Tab was dealt with, even when no other control took the focus.
    return true;
}

}  // namespace korveline::app
