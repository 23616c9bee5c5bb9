#pragma once

#include <cstdio>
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

/// 100 complete rows over 30 years: dated from 2000-01-01 every 110 or 111 days (ISO dates,
/// the last on 2029-12-31), the outlay then the returns with cents of FlowTable.
inline table::MemoryTable DatedFlowTable() {
    table::MemoryTable table = FlowTable();
    constexpr int kRows = table::MemoryTable::kRows;
    for (int row = 0; row < kRows; ++row) {
        // The days of 30 years (2000-01-01 to 2029-12-31: 10957) spread evenly.
        const int days = row * 10957 / (kRows - 1);
        // The civil date of `days` after 2000-01-01, month by month.
        int year = 2000;
        int month = 1;
        int day = 1 + days;
        const auto month_days = [](int y, int m) {
            static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
            return kDays[m - 1] + (m == 2 && leap ? 1 : 0);
        };
        while (day > month_days(year, month)) {
            day -= month_days(year, month);
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        table.SetCell(table::kColTime, row, Ascii(text));
    }
    return table;
}

}  // namespace korveline::bench
