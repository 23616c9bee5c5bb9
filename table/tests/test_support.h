#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "table/cell_table.h"

namespace korveline::table::testing {

/// Each byte widened to one UTF-16 unit (for ASCII texts with control characters).
std::u16string U16(std::string_view ascii);

/// Sets the time and amount of every row from the functions of the row number.
void FillTable(CellTable& table, const std::function<std::u16string(int)>& time,
               const std::function<std::u16string(int)>& amount);

}  // namespace korveline::table::testing
