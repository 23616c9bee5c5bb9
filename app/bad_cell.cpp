/*
 * Scans the table from the top, time before amount in each row, and stops at the first cell that
 * does not parse as a number.
 */
#include "app/bad_cell.h"

#include <string>

#include "numtext/real_parse.h"
#include "table/table_ops.h"

namespace korveline::app {

std::optional<CellPlace> FirstBadCell(const table::CellTable& table,
                                      const numtext::TFormatSettings& fs) {
    std::u16string time;
    std::u16string amount;
    for (int row = 0; row < table.RowCount(); ++row) {
        table.ReadCell(table::kColTime, row, time);
        table.ReadCell(table::kColAmount, row, amount);
        // An incomplete row is passed over even if its filled cell is no number: ("x", "") then
        // ("1", "y") gives the amount of row 1.
        if (!table::IsCompleteRow(time, amount)) {
            continue;
        }
        if (!numtext::ParseReal(table::CleanCellView(time), fs)) {
            return CellPlace{table::kColTime, row};
        }
        if (!numtext::ParseReal(table::CleanCellView(amount), fs)) {
            return CellPlace{table::kColAmount, row};
        }
    }
    return std::nullopt;
}

}  // namespace korveline::app
