#pragma once

#include <string>
#include <string_view>

#include <QList>
#include <QString>
#include <QTableWidget>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace korveline::app {

/// A grid of text cells: its columns come from StringColumn, its rows are numbered from 0,
/// and the user edits a cell by typing into it. What the user types is stored in the cell
/// with every keystroke, so a command chosen while a cell is being edited reads the text
/// typed so far; an editor closed without typing leaves its cell as it was, and a cell of
/// any length comes back whole from its editor. Starts with the first cell current
/// (`Selected` 0).
///
/// The keys a person expects of a spreadsheet, while no editor is open: the arrows move
/// between cells (Shift widens the selected block); Delete and Backspace empty the
/// selected cells; Ctrl+C copies the selected block (or the current cell) as text, cells
/// separated by tabs and rows by line breaks; Ctrl+V pastes such text from the current
/// cell rightwards and downwards (see PasteText). Tab and Shift+Tab leave the grid for the
/// next and the previous control of the window, from an open editor too.
///
/// Painting lays out only as much of a cell's text as its rectangle can show, so cells
/// of many megabytes paint as fast as short ones; the cell keeps its whole text.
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

    /// Replaces the text of cell (col, row) and shows it; an open editor on that cell
    /// takes the new text. A cell outside the grid: nothing happens.
    void SetCells(int col, int row, std::u16string_view text);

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

    /// Empties the selected cells (the current cell when nothing is selected).
    void EmptySelectedCells();

    /// Makes the first cell current when no cell is, and the grid has one.
    void MakeFirstCellCurrent();

    /// Moves the keyboard focus to the next (or previous) control of the window in its
    /// tab order, past the grid's own parts; an open editor is closed first, keeping its
    /// text.
    void FocusNextControl(bool forward);

protected:
    using QTableWidget::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    /// The selected blocks; the current cell alone when nothing is selected.
    QList<QTableWidgetSelectionRange> SelectedBlocks() const;
};

}  // namespace korveline::app
