#pragma once

#include <optional>
#include <string>

#include "table/memory_table.h"

namespace korveline::bench {

/// What FlowTable writes besides the returns.
struct FlowTableShape {
    std::string outlay = "-25000";            // row 0's amount
    bool fractional_times = false;            // times 0.5 to 99.5 instead of 0 to 99
    std::optional<std::string> closing_cost;  // the last row's amount, if any
};

/// Each byte widened to one UTF-16 unit (the benchmarks' texts are ASCII).
inline std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

/// 100 complete rows: the outlay at row 0, then returns with cents (1037.25, 1074.25, ...)
/// and, where the shape has one, a closing cost at the last row.
inline table::MemoryTable FlowTable(const FlowTableShape& shape = {}) {
    table::MemoryTable table;
    for (int row = 0; row < table::MemoryTable::kRows; ++row) {
        std::string amount = std::to_string(1000 + row * 37) + ".25";
        if (row == 0) {
            amount = shape.outlay;
        } else if (shape.closing_cost && row == table::MemoryTable::kRows - 1) {
            amount = *shape.closing_cost;
        }
        const std::string time = std::to_string(row) + (shape.fractional_times ? ".5" : "");
        table.SetCell(table::kColTime, row, Ascii(time));
        table.SetCell(table::kColAmount, row, Ascii(amount));
    }
    return table;
}

}  // namespace korveline::bench
