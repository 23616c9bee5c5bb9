#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QList>
#include <QString>
#include <QTableWidget>

#include "app/grid_change.h"
#include "numtext/format_settings.h"

QT_BEGIN_NAMESPACE
class QAction;
class QKeySequence;
class QLineEdit;
QT_END_NAMESPACE

namespace korveline::app {

/// A grid of text cells: its columns come from StringColumn, its rows are numbered from 0,
/// and the user edits a cell by typing into it. What the user types is stored in the cell
/// with every keystroke, so a command chosen while a cell is being edited reads the text
/// typed so far; an editor closed without typing leaves its cell as it was, and a cell of
/// any length comes back whole from its editor. Starts with the first cell current
/// (`Selected` 0).
///
/// The keys a person expects of a spreadsheet: the arrows move between cells (Shift widens
/// the selected block). While a Time cell is edited, Tab ends the edit and moves to the
/// Amount cell of its row, and while an Amount cell is edited, Shift+Tab goes back to its
/// Time; otherwise Tab and Shift+Tab leave the grid for the next and the previous control of
/// the window, from an open editor too. Enter ends an edit, if any, and moves down one row
/// (EnterDown). The edit keys are those of the grid's
/// EditActions, the Edit menu's items: while no editor is open, Delete and Backspace empty
/// the selected cells, Ctrl+C copies the selected block (or the current cell) as text,
/// cells separated by tabs and rows by line breaks, Ctrl+V pastes such text from the
/// current cell rightwards and downwards (see PasteText); an open editor keeps its own.
///
/// Painting lays out only as much of a cell's text as its rectangle can show, so cells
/// of many megabytes paint as fast as short ones; the cell keeps its whole text. Once
/// told the regional settings (ShowNumbersBy), a cell whose text reads as a number is
/// shown right-aligned and any other text left-aligned, as in a spreadsheet; a text wider
/// than its column shows whole in the cell's tooltip.
///
/// With a history (SetHistory), every change a person makes is a step of it (GridChange):
/// typing into one cell editor (the keystrokes, the editor's own undo, a paste or drop
/// into it), Delete on a selection, a paste, a cut, and each change a command makes
/// through RecordChange.
class StringGrid : public QTableWidget {
public:
    explicit StringGrid(QWidget* parent);

    /// The longest cell text, in UTF-16 units, that opens in an in-place editor. The line
    /// editor lays out its whole text at every keystroke (about a second a megabyte), so a
    /// longer cell is not edited in place: typing replaces it, Delete empties it, Ctrl+C
    /// copies it, and F2 or a double click says so in the message box.
    static constexpr int kMaxEditedUnits = 1 << 17;

    /// The most UTF-16 units of a cell's text painted for each pixel of the cell's width.
    /// The narrowest visible character is wider than a pixel; the margin covers
    /// combining marks and surrogate pairs.
    static constexpr int kPaintedUnitsPerPixel = 4;

    /// The Edit menu's items that act on the grid, each with its keys (working in the grid
    /// and its editor): on an open cell editor's text, otherwise on the table.
    struct EditActions {
        QAction* cut = nullptr;         ///< "Cu&t", Ctrl+X: CutToClipboard
        QAction* copy = nullptr;        ///< "&Copy", Ctrl+C: CopyToClipboard
        QAction* paste = nullptr;       ///< "&Paste", Ctrl+V: PasteFromClipboard
        QAction* del = nullptr;         ///< "&Delete", Delete and Backspace: EmptySelectedCells
        QAction* select_all = nullptr;  ///< "Select &All", Ctrl+A
    };

    const EditActions& Actions() const { return actions_; }

    /// Shows each cell that reads as a number under `settings` (calc::ReadsAsNumber)
    /// right-aligned, and other text left-aligned. Only for showing: the cells stay text.
    void ShowNumbersBy(const numtext::TFormatSettings& settings);

    /// Whether `text` is shown as a number: it reads as one under the settings of
    /// ShowNumbersBy; before that, never.
    bool ShowsAsNumber(const QString& text) const;

    /// The number of rows.
    int RowCount() const { return rowCount(); }

    /// Makes the grid `rows` rows long; new cells are empty.
    void SetRowCount(int rows);

    /// Gives every row, present and future, the height `height`.
    void SetRowHeight(int height);

    /// Keeps the grid against the left edge of its parent, `width` wide and as high as the
    /// parent, whenever the parent changes its size.
    void AlignLeft(int width);

    /// Replaces `out` with the text of cell (col, row); the empty text for an empty cell or
    /// for a cell outside the grid.
    void ReadCell(int col, int row, std::u16string& out) const;

    /// The text of cell (col, row), as ReadCell gives it.
    std::u16string Cells(int col, int row) const;

    /// Replaces the text of cell (col, row) and shows it, as the commands change the table;
    /// an open editor on that cell takes the new text. An equal text leaves the cell and its
    /// string alone. Inside RecordChange the write is part of the step recorded; outside it
    /// nothing is recorded. A cell outside the grid: nothing happens.
    void WriteCell(int col, int row, std::u16string_view text);

    /// The index of the current row, or -1 when there is none.
    int Selected() const { return currentRow(); }

    /// Writes `text` as a block of cells with its top-left corner at the current cell:
    /// lines (ended by CR LF or LF; one line break at the very end ends the last line
    /// rather than starting an empty one) go to successive rows, the tab-separated fields
    /// of a line to successive columns. A single line without a tab goes whole into the
    /// current cell. What falls below the last row or right of the last column is left
    /// out, and the message box says how much:
    ///   "The pasted block has 3 rows and 3 columns; from row 98, Time, the table holds
    ///   2 rows and 2 columns of it, so 1 row and 1 column were not pasted."
    /// The written cells become the selected block. Nothing happens without a current
    /// cell or for an empty text.
    void PasteText(const QString& text);

    /// The selected block (the current cell when nothing is selected) as text: the cells
    /// of a row joined by tabs, the rows by LF, no line break at the end. A single cell
    /// gives its text as it is.
    QString CopyText() const;

    /// Empties the selected cells (the current cell when nothing is selected); one step
    /// "Delete".
    void EmptySelectedCells();

    /// Ctrl+C: the selected block (CopyText) to the clipboard.
    void CopyToClipboard() const;

    /// Ctrl+X: CopyToClipboard, then the selected cells emptied; one step "Cut".
    void CutToClipboard();

    /// Ctrl+V: PasteText of the clipboard's text; one step "Paste".
    void PasteFromClipboard();

    /// Where the steps of the grid's changes go (the document's history).
    using RecordFn = std::function<void(GridChange* step)>;

    /// Records the changes of cells from now on through `record`, each as one step; none
    /// (an empty function, as at first) records nothing.
    void SetHistory(RecordFn record);

    /// Runs `change`, which changes cells through WriteCell (or PasteText...), and records
    /// what it changed as one step named `text` (e.g. "Clear Table"), with the selection
    /// before and after it; a change that leaves every cell as it was records nothing. A
    /// change that throws is recorded as far as it went before the error goes on. Inside
    /// `change`, changes are part of it rather than steps of their own.
    void RecordChange(const QString& text, const std::function<void()>& change);

    /// Puts `text` back into cell (col, row) as it is, sharing the string: how the history's
    /// undo and redo put texts back, never a change of its own. A cell outside the grid:
    /// nothing happens.
    void RestoreCell(int col, int row, const QString& text);

    /// The current cell and the selected blocks.
    GridSelection Selection() const;

    /// Makes `selection` the grid's: its current cell (scrolled into view) and its blocks.
    void SetSelection(const GridSelection& selection);

    /// Makes cell (col, row) current and the only one selected, and scrolls it into view.
    void SelectCell(int col, int row);

    /// The open cell editor, or nullptr when no cell is being edited.
    QLineEdit* OpenEditor() const;

    /// Closes an open cell editor, keeping what was typed; the grid keeps the focus if the
    /// editor had it.
    void CloseEditor();

    /// Stores `text`, typed into the editor of `cell`, into the cell: as a step of the
    /// history merged with the other keystrokes of the same editor, `session`
    /// (NewEditSession). For the cell editors.
    void StoreTyping(int session, const QModelIndex& cell, const QString& text);

    /// A number for a newly opened cell editor, never given before.
    int NewEditSession() { return ++edit_sessions_; }

    /// Makes the first cell current when no cell is, and the grid has one.
    void MakeFirstCellCurrent();

    /// Moves the keyboard focus to the next (or previous) control of the window in its
    /// tab order, past the grid's own parts; an open editor is closed first, keeping its
    /// text.
    void FocusNextControl(bool forward);

    /// Tab in a cell editor: in a Time cell, closes the editor, keeping what was typed, and
    /// makes the Amount cell of its row current, the row remembered as begun at its Time;
    /// in any other cell, FocusNextControl. Shift+Tab (`forward` false): in an Amount cell,
    /// closes the editor and makes the Time cell of its row current; in any other cell,
    /// FocusNextControl.
    void TabFromEditor(bool forward);

    /// Enter: closes an open editor, keeping what was typed, and makes the cell one row
    /// down current, as a spreadsheet does: in the column where the row was begun when
    /// its Amount was reached by Tab from its Time (TabFromEditor), otherwise in the same
    /// column. On the last row the row stays. The grid keeps the keyboard focus.
    void EnterDown();

protected:
    using QTableWidget::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    /// The selected blocks; the current cell alone when nothing is selected.
    QList<QTableWidgetSelectionRange> SelectedBlocks() const;

    /// The text of every cell, row by row; shared with the cells.
    std::vector<QString> Texts() const;

    /// Makes `text` the text of cell (col, row), sharing the string; a cell outside the
    /// grid: nothing happens.
    void PlaceText(int col, int row, const QString& text);

    // Makes one of EditActions: `on_editor` while a cell is edited, else `on_table`.
    QAction* MakeEditAction(const QString& text, const QList<QKeySequence>& keys,
                            std::function<void(QLineEdit& editor)> on_editor,
                            std::function<void()> on_table);

    // Makes (row, col) current and the only cell selected, the grid focused, the cell in
    // view; the row's beginning is kept only when `begun_at` names one.
    void MoveTo(int row, int col, int begun_at);

    EditActions actions_;
    std::optional<numtext::TFormatSettings> number_settings_;  // ShowNumbersBy
    // The row whose Amount Tab reached from its Time, and that Time's column; -1: none.
    int begun_row_ = -1;
    int begun_col_ = -1;
    bool moving_ = false;  // inside MoveTo
    RecordFn record_;
    bool recording_ = false;  // inside RecordChange
    int edit_sessions_ = 0;
};

}  // namespace korveline::app
