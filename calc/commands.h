#pragma once

#include <functional>
#include <string_view>

#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// Appends one line to the results log.
using AddLineFn = std::function<void(std::u16string_view line)>;

/// Calculate > Present Value: 31 lines "at %.0f %% PV is %m" for 0 % to 30 %, the growth
/// factor accumulated from 1.0 by the 80-bit value nearest 0.01 and stored as a double
/// each time. A bad cell: its message and no line. A fault throws after the lines already
/// added.
void PresentValueTable(const table::CellTable& table, const numtext::TFormatSettings& fs,
                       const table::ShowMessageFn& show_message, const AddLineFn& add_line);

/// Calculate > Rate of Return: the secant search from growth factors 1.0 and 1.1, at most
/// 60 new points, stopping when |PV| <= the 80-bit value nearest 0.01 at the newest point.
/// Adds "Rate of return is %.2f %% after %d iterations" or "Failed to converge"; a bad
/// cell: its message and no line; a fault throws before any line.
void RateOfReturn(const table::CellTable& table, const numtext::TFormatSettings& fs,
                  const table::ShowMessageFn& show_message, const AddLineFn& add_line);

}  // namespace korveline::calc
