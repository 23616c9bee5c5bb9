/*
 * Strips a leading NUL from cell texts, judges rows by their raw stored texts, and refills the
 * time and amount columns with row numbers and empty texts.
 */
#include "table/table_ops.h"

#include <charconv>

namespace korveline::table {

std::u16string_view CleanCellView(std::u16string_view text) {
    if (!text.empty() && text.front() == u'\0') {
        text.remove_prefix(1);
    }
    return text;
}

std::u16string CleanCell(std::u16string_view text) {
    return std::u16string(CleanCellView(text));
}

bool IsCompleteRow(const CellTable& table, int row) {
    return IsCompleteRow(table.Cells(kColTime, row), table.Cells(kColAmount, row));
}

void ClearTable(CellTable& table) {
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        // The row number in plain ASCII digits: no locale has a say in it.
        char digits[16];
        // to_chars writes no terminating NUL, so end.ptr alone marks where the digits stop; 16
        // characters hold every 32-bit row number.
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, row);
        const std::u16string time(digits, end.ptr);
        table.SetCell(kColTime, row, time);
        table.SetCell(kColAmount, row, std::u16string_view());
    }
}

}  // namespace korveline::table
