#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "calc/cash_flows.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// Appends one line to the results log.
using AddLineFn = std::function<void(std::u16string_view line)>;

/// The lines Calculate > Present Value writes: the growth factor's rate in per cent (the
/// "%.0f") and the present value at it (the "%m"), in numtext::FormatText's directives.
inline constexpr std::u16string_view kPresentValueLine = u"at %.0f %% PV is %m";

/// The line Calculate > Rate of Return writes when the search converged: the rate in per
/// cent and the number of iterations.
inline constexpr std::u16string_view kRateOfReturnLine =
    u"Rate of return is %.2f %% after %d iterations";

/// The line Calculate > Rate of Return writes when the search did not converge.
inline constexpr std::u16string_view kFailedToConvergeLine = u"Failed to converge";

/// How many rates Calculate > Present Value writes a line for: the whole rates from
/// kLowestTableRatePercent to kHighestTableRatePercent.
inline constexpr int kRateCount = 31;

/// The lowest and the highest rate of those lines, in per cent (0 % and 30 %).
inline constexpr int kLowestTableRatePercent = 0;
inline constexpr int kHighestTableRatePercent = kLowestTableRatePercent + kRateCount - 1;

/// The growth factor's step between those lines, 0.01 in the 80-bit format: x + kRateStep
/// is formed with a 64-bit significand and stored as a double, which for these kRateCount
/// steps gives the same doubles as adding the double nearest 0.01 (from 1.13 on, one unit
/// above the double nearest 1 + k/100).
inline constexpr long double kRateStep = 0.01L;

/// The growth factor of a rate in per cent, 1 + rate_percent / 100, formed with a 64-bit
/// significand and stored as a double: the one rule by which every rate becomes a growth
/// factor (for a rate the user types, see GrowthFactorOfRate).
///   GrowthFactor(7.25) -> 1.0725
///   GrowthFactor(-100) -> 0
constexpr double GrowthFactor(long double rate_percent) {
    return static_cast<double>(1 + rate_percent / 100);
}

/// The growth factor x as a rate in per cent, (x - 1) * 100 with a 64-bit significand:
/// within 3e-14 of the whole rate, so the line for 13 % never reads 13.00000000000001.
inline long double RatePercent(double x) {
    return (x - 1.0L) * 100;
}

/// The growth factors of the present value table, one a line: from 1.0, each the last plus
/// kRateStep, formed with a 64-bit significand and stored as a double.
std::array<double, kRateCount> PresentValueTableFactors();

/// Calculate > Present Value: kRateCount lines kPresentValueLine, one at each of
/// PresentValueTableFactors. A bad cell: its
/// message and no line. A fault throws after the lines already added.
void PresentValueTable(const table::CellTable& table, const numtext::TFormatSettings& fs,
                       const MessageOut& show_message, const AddLineFn& add_line);

/// Calculate > Rate of Return: the secant search from growth factors 1.0 and 1.1, at most
/// kMaxIterations new points, stopping when |PV| <= kTolerance at the newest point
/// (calc/secant.h). Adds kRateOfReturnLine where the search met the tolerance at a rate of
/// return (IsRateOfReturn: a growth factor above 0 beside which the present value changes
/// sign), kFailedToConvergeLine otherwise; a bad cell: its message and no line; a fault of
/// the search throws before any line (the look beside its end point raises none).
///   rows (1, 230), (2, -132) gives "Failed to converge" (the search ends at a growth
///     factor of about -29310, where the present value is within the tolerance)
void RateOfReturn(const table::CellTable& table, const numtext::TFormatSettings& fs,
                  const MessageOut& show_message, const AddLineFn& add_line);

}  // namespace korveline::calc
