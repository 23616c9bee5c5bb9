#pragma once

#include <optional>

#include "numtext/format_settings.h"
#include "table/cell_table.h"

namespace korveline::app {

/// A cell of the table.
struct CellPlace {
    int col = 0;
    int row = 0;
};

/// The cell that Calculate's commands name when they find one no good: in the first
/// complete row (both cells filled) with a cell that is not a number (CleanCell, then the
/// real parse), the time if it is not, otherwise the amount. Nothing when every complete
/// row is numbers.
///   rows ("0", "-100"), ("1", "25o0") gives the amount of row 1
std::optional<CellPlace> FirstBadCell(const table::CellTable& table,
                                      const numtext::TFormatSettings& fs);

}  // namespace korveline::app
