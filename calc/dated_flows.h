#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cash_flows.h"
#include "numtext/civil_date.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"

namespace korveline::calc {

/// The days a year has in a dated table's times, as spreadsheets' XNPV and XIRR count them.
inline constexpr int kDaysPerYear = 365;

/// The complete rows of a table of either kind, each cell parsed once, in row order.
/// A table is dated when the time of its first complete row is a date (numtext::ParseDate):
/// then every time is the whole days from that row's date over kDaysPerYear (negative
/// before it), and rates on it are per year. Otherwise times are numbers of periods, as
/// ReadCashFlows reads them.
struct TableFlows {
    std::vector<CashFlow> flows;
    bool dated = false;
    numtext::CivilDate first_date;   ///< dated: the first complete row's date
    std::vector<std::int64_t> days;  ///< dated: each flow's days from `first_date`
};

/// The message for a time of a dated table that is no date: the cell as stored, its row
/// counted from 0.
///   NoDateMessage(u"5", 3) -> u"time value 5 in row 3 is no date."
std::u16string NoDateMessage(std::u16string_view time_text, int row);

/// Whether the first complete row of `table` has a date for its time (CleanCell, then
/// numtext::ParseDate by `fs`); false for a table without complete rows.
bool IsDatedTable(const table::CellTable& table, const numtext::TFormatSettings& fs);

/// The flows of `table`, of either kind (TableFlows). A periodic table is read exactly as
/// ReadCashFlows reads it. A dated one is read row by row, the time before the amount: a
/// time that is no date gives NoDateMessage, an amount that is no number the amount's
/// BadCellMessage, each through MessageOut::BadCell with its cell's place, and nothing;
/// before that message, the fault that the present value at growth factor 1.0 of the rows
/// before it gives is thrown, as ReadCashFlows does.
std::optional<TableFlows> ReadTableFlows(const table::CellTable& table,
                                         const numtext::TFormatSettings& fs,
                                         const MessageOut& show_message);

/// The present value of a table of either kind at growth factor `x`: PresentValue for a
/// periodic table (its messages and faults); for a dated one the flows read by
/// ReadTableFlows, summed in row order by PresentValueOf (the same arithmetic, times in
/// years).
std::optional<double> TablePresentValue(const table::CellTable& table, double x,
                                        const numtext::TFormatSettings& fs,
                                        const MessageOut& show_message);

}  // namespace korveline::calc
