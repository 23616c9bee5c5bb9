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

/// The complete-row test, the one rule for which rows count: both texts non-empty, as
/// stored (before CleanCell). Only complete rows are evaluated and saved.
///   IsCompleteRow(u"3", u"100")  -> true
///   IsCompleteRow(u"\0"sv, u"5") -> true    (a lone NUL is a text)
///   IsCompleteRow(u"3", u"")     -> false
inline bool IsCompleteRow(std::u16string_view time, std::u16string_view amount) {
    return !time.empty() && !amount.empty();
}

/// IsCompleteRow of the stored texts of `row`.
bool IsCompleteRow(const CellTable& table, int row);

/// Clear Table: row r gets the time "r" (plain decimal digits, whatever the locale) and
/// an empty amount, for every row; the selection stays.
void ClearTable(CellTable& table);

}  // namespace korveline::table
