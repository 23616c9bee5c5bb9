#pragma once

#include <span>
#include <string_view>

#include "calc/cash_flows.h"
#include "calc/commands.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// The line Calculate > Modified Rate of Return writes: the rate in per cent.
inline constexpr std::u16string_view kModifiedRateLine = u"Modified rate of return is %.2f %%";

/// The line it writes on a dated table, the rate a year.
inline constexpr std::u16string_view kDatedModifiedRateLine =
    u"Modified rate of return is %.2f %% a year";

/// Why a table has no modified rate of return; each is the message shown.
inline constexpr std::u16string_view kNoNegativeAmount =
    u"The amounts have no negative value: a modified rate of return needs one to finance.";
inline constexpr std::u16string_view kNoPositiveAmount =
    u"The amounts have no positive value: a modified rate of return needs one to reinvest.";
inline constexpr std::u16string_view kNoTimeSpan =
    u"Every flow is at the same time: a modified rate of return needs two different times.";

/// A modified rate of return, or why there is none.
struct ModifiedRate {
    long double rate = 0;        ///< as a fraction; valid when `reason` is empty
    std::u16string_view reason;  ///< kNoNegativeAmount, kNoPositiveAmount or kNoTimeSpan
};

/// The modified rate of return of `flows`: with t0 the earliest and tn the latest time
/// (of every flow, zero amounts included), the negative amounts discounted to t0 at the
/// growth factor `finance_factor` (PV, the sum of a * finance_factor^-(t - t0)), the positive
/// ones compounded to tn at the growth factor `reinvest_factor` (FV, the sum of
/// a * reinvest_factor^(tn - t)), and (FV / -PV)^(1 / (tn - t0)) - 1. Each sum is formed as
/// PresentValue forms its sum (AddDiscountedFlow, in the order of `flows`); the time differences,
/// the ratio and the root with a 64-bit significand. Faults throw as PresentValue's do (an
/// overflowing time difference or ratio is EOverflow, a -PV that underflowed to zero EZeroDivide).
/// The reason instead of a rate when there is no negative amount, no positive amount, or t0 = tn
/// (checked in that order).
ModifiedRate ModifiedRateOf(std::span<const CashFlow> flows, double finance_factor,
                            double reinvest_factor);

/// Calculate > Modified Rate of Return: the finance rate and the reinvestment rate in per
/// cent as typed (ReadRatePercent, "rate <text> is no good." for the first that is not a
/// number), the complete rows of `table` parsed once (ReadTableFlows, calc/dated_flows.h: a
/// bad cell gives its message), and one line kModifiedRateLine of ModifiedRateOf at their
/// growth factors (GrowthFactorOfRate), or the reason's message and no line; on a dated table
/// the times are in years, the rates a year, and the line kDatedModifiedRateLine. A fault
/// throws before the line.
///   rows -120000, 39000, 30000, 21000, 37000, 46000 at times 0 to 5, "10", "12"
///     gives "Modified rate of return is 12.61 %"
void ModifiedRateOfReturn(const table::CellTable& table, std::u16string_view finance_percent_text,
                          std::u16string_view reinvest_percent_text,
                          const numtext::TFormatSettings& fs, const MessageOut& show_message,
                          const AddLineFn& add_line);

}  // namespace korveline::calc
