#pragma once

#include <string_view>

#include "calc/commands.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// Calculate > Present Value at Rate: the present value of `table` at the rate
/// `rate_text` (in per cent, as typed; ReadRatePercent) at its growth factor
/// (GrowthFactorOfRate), as one line in the form of kPresentValueLine with the rate written
/// as its general real text (numtext::GeneralText) in place of the "%.0f". A rate that is not
/// a number: "rate <text> is no good." and no line; a bad cell: its message (as
/// PresentValue shows it) and no line; a fault throws before the line.
///   rows (0, -100), (1, 110), "7.25" gives "at 7.25 % PV is $2.56"
///   rows (0, -100), (1, 110), "10"   gives "at 10 % PV is $0.00"  (the table's line)
void PresentValueAtRate(const table::CellTable& table, std::u16string_view rate_text,
                        const numtext::TFormatSettings& fs, const MessageOut& show_message,
                        const AddLineFn& add_line);

}  // namespace korveline::calc
