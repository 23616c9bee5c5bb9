#pragma once

#include <string>
#include <string_view>

#include "table/cell_table.h"

namespace korveline::table {

/// A copy of `text` without its first character when that is NUL; nothing else changes.
///   CleanCell(u"\0"sv)      -> ""
///   CleanCell(u"\0\0"sv)    -> "\0"
///   CleanCell(u"\0" u"12"sv) -> "12"
///   CleanCell(u" 12")       -> " 12"
std::u16string CleanCell(std::u16string_view text);

/// The same as CleanCell, as a view into `text` (no copy).
std::u16string_view CleanCellView(std::u16string_view text);

/// True when both cells of `row` are non-empty, as stored (before CleanCell).
bool IsCompleteRow(const CellTable& table, int row);

/// Clear Table: row r gets the time "r" (plain decimal digits, whatever the locale) and
/// an empty amount, for every row; the selection stays.
void ClearTable(CellTable& table);

}  // namespace korveline::table
