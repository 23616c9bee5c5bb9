#pragma once

#include <string>
#include <string_view>

namespace korveline::table {

/// Column indexes of the cash-flow table.
inline constexpr int kColTime = 0;
inline constexpr int kColAmount = 1;

/// The cash-flow table as the commands see it: two columns of UTF-16 texts, a fixed
/// number of rows, and a selected row. The window's grid and `MemoryTable` implement it.
class CellTable {
public:
    virtual ~CellTable() = default;

    /// The number of rows (100 in the program).
    virtual int RowCount() const = 0;

    /// Copies the text of cell (col, row) into `out`, replacing what it held; the empty
    /// text for an empty cell. `col` is 0 or 1, `row` within 0..RowCount()-1. Reusing
    /// `out` keeps a walk over the table free of allocations.
    virtual void ReadCell(int col, int row, std::u16string& out) const = 0;

    /// Replaces the text of cell (col, row). A row outside 0..RowCount()-1 changes
    /// nothing and is not an error.
    virtual void SetCell(int col, int row, std::u16string_view text) = 0;

    /// The selected row: 0..RowCount()-1, or negative when no row is selected.
    virtual int Selected() const = 0;

    /// The text of cell (col, row), as ReadCell gives it.
    std::u16string Cells(int col, int row) const {
        std::u16string text;
        ReadCell(col, row, text);
        return text;
    }
};

}  // namespace korveline::table
