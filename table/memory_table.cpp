/*
 * Keeps the cells in a vector sized once at construction, with column and row checked before it is
 * indexed. Reads outside the table give empty text and writes there are ignored.
 */
#include "table/memory_table.h"

#include <algorithm>
#include <cstddef>

namespace korveline::table {

namespace {

bool InTable(int col, int row, int rows) {
    return (col == kColTime || col == kColAmount) && row >= 0 && row < rows;
}

}  // namespace

MemoryTable::MemoryTable() : rows_(kRows) {}

void MemoryTable::ReadCell(int col, int row, std::u16string& out) const {
    if (!InTable(col, row, kRows)) {
        out.clear();
        return;
    }
    out.assign(rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
}

void MemoryTable::SetCell(int col, int row, std::u16string_view text) {
    if (!InTable(col, row, kRows)) {
        return;
    }
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].assign(text);
}

void MemoryTable::SetSelected(int row) {
    // With 100 rows, -1 becomes 0 and 100 becomes 99.
    selected_ = std::clamp(row, 0, kRows - 1);
}

}  // namespace korveline::table
