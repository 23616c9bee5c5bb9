#pragma once

#include <string_view>

#include "numtext/format_settings.h"
#include "table/cell_table.h"

namespace korveline::table {

/// Repeat: with row s selected and `count_text` parsed as an integer n, writes rows
/// s+1 .. s+n-1 (never past the last row) with the time one greater than the row above,
/// formed by successive additions of 1 to the selected row's raw time and written as the
/// general real text, and the selected row's raw amount. Stops silently, changing
/// nothing, when no row is selected, the count is not an integer or the raw time is not a
/// number.
void RepeatFill(CellTable& table, std::u16string_view count_text,
                const numtext::TFormatSettings& fs);

}  // namespace korveline::table
