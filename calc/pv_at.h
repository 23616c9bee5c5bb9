#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "calc/commands.h"
#include "numtext/format_settings.h"
#include "numtext/format_text.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// The line Present Value at Rate writes on a dated table: kPresentValueLine with the rate
/// per year.
inline constexpr std::u16string_view kDatedPresentValueLine = u"at %.0f %% a year PV is %m";

/// `format` (numtext::FormatText's directives) with its first "%.0f" written as the general
/// real text of `rate_percent` (numtext::GeneralText, as typed rates are shown) and its
/// other directives taking `rest`.
///   RateLine(u"at %.0f %% PV is %m", 7.25, {2.5625L}, en_US) -> u"at 7.25 % PV is $2.56"
std::u16string RateLine(std::u16string_view format, double rate_percent,
                        std::initializer_list<numtext::FormatArg> rest,
                        const numtext::TFormatSettings& fs);

/// Calculate > Present Value at Rate: the present value of `table` at the rate
/// `rate_text` (in per cent, as typed; ReadRatePercent) at its growth factor
/// (GrowthFactorOfRate), as one line RateLine of kPresentValueLine, or on a dated table of
/// kDatedPresentValueLine (calc/dated_flows.h: TablePresentValue, times in years). A rate
/// that is not a number: "rate <text> is no good." and no line; a bad cell: its message (as
/// PresentValue shows it, or for a dated table ReadTableFlows) and no line; a fault throws
/// before the line.
///   rows (0, -100), (1, 110), "7.25" gives "at 7.25 % PV is $2.56"
///   rows (0, -100), (1, 110), "10"   gives "at 10 % PV is $0.00"  (the table's line)
///   rows (2025-01-01, -100), (2026-01-01, 110), "7.25" gives "at 7.25 % a year PV is $2.56"
void PresentValueAtRate(const table::CellTable& table, std::u16string_view rate_text,
                        const numtext::TFormatSettings& fs, const MessageOut& show_message,
                        const AddLineFn& add_line);

}  // namespace korveline::calc
