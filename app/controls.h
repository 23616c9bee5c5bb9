#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableWidget>

#include "table/cell_table.h"

QT_BEGIN_NAMESPACE
class QFileDialog;
class QKeyEvent;
QT_END_NAMESPACE

// The thin layer between the window and Qt: each control offers the operations the
// window's handlers use, under the names the handlers use, and keeps the Qt calls to
// itself.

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

    /// Moves the keyboard focus to the next (or previous) control of the window in its
    /// tab order, past the grid's own parts; an open editor is closed first, keeping its
    /// text.
    void FocusNextControl(bool forward);

protected:
    using QTableWidget::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

/// A text column of a StringGrid: appended to the grid's columns when made, with its
/// header text and width. Owned by the grid.
class StringColumn : public QObject {
public:
    StringColumn(StringGrid* grid, std::u16string_view header, int width);

    /// The column's index in the grid: 0 for the first column made.
    int Index() const { return index_; }

private:
    int index_;
};

/// The grid as the commands see it (table::CellTable), for the length of one command.
class GridCells final : public table::CellTable {
public:
    explicit GridCells(StringGrid& grid) : grid_(grid) {}

    int RowCount() const override { return grid_.RowCount(); }

    void ReadCell(int col, int row, std::u16string& out) const override {
        grid_.ReadCell(col, row, out);
    }

    void SetCell(int col, int row, std::u16string_view text) override {
        grid_.SetCells(col, row, text);
    }

    int Selected() const override { return grid_.Selected(); }

private:
    StringGrid& grid_;
};

/// The lines of a Memo.
class MemoLines {
public:
    explicit MemoLines(QPlainTextEdit& edit) : edit_(edit) {}

    /// Appends `line` as the last line: into an empty memo as its only text, otherwise
    /// after a line break. The user's caret and selection stay where they were, except
    /// that a caret at the end of the text with nothing selected (where it stays unless
    /// the user moves it) stays at the end. When the caret stood at the end (a selection
    /// made up to the end counts), the new line is scrolled into view; otherwise the view
    /// stays where the user put it.
    void Add(std::u16string_view line);

    /// Empties the memo; the next Add gives its first line.
    void Clear();

private:
    QPlainTextEdit& edit_;
    // The selection the last Add kept in place while bringing its line into view.
    bool selection_followed_ = false;
    int followed_anchor_ = 0;
    int followed_position_ = 0;
};

/// A multi-line text box that the user may also type into; lines are not wrapped.
class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent);

    MemoLines& Lines() { return lines_; }

private:
    MemoLines lines_{*this};
};

/// A one-line edit box.
class Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent) : QLineEdit(parent) {}

    /// The text as the user typed it.
    std::u16string Text() const;

    void SetText(std::u16string_view text);
};

/// A file dialog for opening or saving one file: set `Filter`, call `Execute`, then read
/// `FileName`. Each dialog starts with the name last chosen in it (empty at first). The
/// open dialog accepts the name of a file that does not exist; the save dialog accepts an
/// existing file without asking. Owned by its parent window.
class FileDialog : public QObject {
public:
    enum class Kind { kOpen, kSave };

    FileDialog(Kind kind, QWidget* parent);

    Kind DialogKind() const { return kind_; }

    /// Pairs of description and pattern, each part ended by "|":
    /// "tab separated values|*.tsv"; a pattern may list several, separated by ";".
    const std::u16string& Filter() const { return filter_; }

    void SetFilter(std::u16string_view filter) { filter_ = filter; }

    /// The name last chosen; the dialog starts from it.
    const std::u16string& FileName() const { return file_name_; }

    void SetFileName(std::u16string_view name) { file_name_ = name; }

    /// Shows the dialog modally. True when the user chose a file, whose name is then in
    /// FileName; false when the user cancelled, and FileName stays as it was.
    /// Tests replace what this does with SetExecuteHook.
    bool Execute();

    /// What Execute does: given the dialog, returns Execute's result and, on true, has set
    /// the dialog's FileName.
    using ExecuteFn = std::function<bool(FileDialog& dialog)>;

    /// Makes `hook` what every FileDialog's Execute calls; an empty function restores the
    /// real dialog. Gives the previous hook (empty for the real dialog).
    static ExecuteFn SetExecuteHook(ExecuteFn hook);

    /// The Qt dialog Execute shows, set up from Kind, Filter and FileName, not yet shown.
    std::unique_ptr<QFileDialog> MakeQtDialog() const;

    /// Filter in the form Qt's file dialogs take:
    ///   QtNameFilters(u"tab separated values|*.tsv") -> {"tab separated values (*.tsv)"}
    ///   QtNameFilters(u"a|*.x;*.y|b|*")              -> {"a (*.x *.y)", "b (*)"}
    static QStringList QtNameFilters(std::u16string_view filter);

private:
    Kind kind_;
    QWidget* owner_;
    std::u16string filter_;
    std::u16string file_name_;
};

}  // namespace korveline::app
