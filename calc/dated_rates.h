#pragma once

#include <string_view>

#include "calc/all_rates.h"
#include "calc/commands.h"
#include "calc/dated_flows.h"
#include "numtext/format_settings.h"

namespace korveline::calc {

/// The rates command's line for each rate of return of a dated table, in per cent a year.
inline constexpr std::u16string_view kDatedRateFoundLine = u"Rate of return is %.2f %% a year";

/// The growth factor of the rate that a spreadsheet's XIRR starts from when not given a
/// guess (10 %).
inline constexpr double kSpreadsheetGuessFactor = 1.1;

/// After several rates of a dated table, the one nearest kSpreadsheetGuessFactor.
inline constexpr std::u16string_view kNearestGuessLine =
    u"Nearest 10 %% (a spreadsheet's XIRR from its default guess): %.2f %% a year";

/// Why a dated table has no rate of return, each a line of the rates command.
inline constexpr std::u16string_view kNoRateAllZeroLine =
    u"No rate of return: every amount is zero";
inline constexpr std::u16string_view kNoRateNoNegativeLine =
    u"No rate of return: no amount is negative";
inline constexpr std::u16string_view kNoRateNoPositiveLine =
    u"No rate of return: no amount is positive";
inline constexpr std::u16string_view kNoRateOneDayLine =
    u"No rate of return: every flow is on one day, so no rate changes the present value";
inline constexpr std::u16string_view kNoRateDaysCancelLine =
    u"No rate of return: the amounts of each day add up to zero, so the present value is zero "
    u"at every rate";
inline constexpr std::u16string_view kNoRateOnlyAboveLine =
    u"No rate of return up to %.0f %% a year: the present value changes sign only at a higher "
    u"rate";
inline constexpr std::u16string_view kNoRateOnlyBelowLine =
    u"No rate of return: the present value changes sign only nearer -100 %% than it can be "
    u"evaluated";
inline constexpr std::u16string_view kNoRateStaysAboveLine =
    u"No rate of return: the present value stays above zero from -100 %% to %.0f %% a year";
inline constexpr std::u16string_view kNoRateStaysBelowLine =
    u"No rate of return: the present value stays below zero from -100 %% to %.0f %% a year";
inline constexpr std::u16string_view kNoRateAboveInPartLine =
    u"No rate of return: the present value stays above zero in the part searched";
inline constexpr std::u16string_view kNoRateBelowInPartLine =
    u"No rate of return: the present value stays below zero in the part searched";

/// The rates command's lines for a dated table: every rate a year at which its present
/// value changes sign, found by FindAllRates with RateRange::kTowardMinus100 (the range,
/// and below it toward -100 % while rates may remain), written by the text formatting:
/// - SignChangesLine, the amounts ordered by date;
/// - kCannotEvaluateLine (and nothing more) when no point of the range could be
///   evaluated, SearchedPartsLine when only parts could;
/// - kDatedRateFoundLine for each rate, lowest first, and with two or more,
///   kNearestGuessLine for the one nearest kSpreadsheetGuessFactor (the lower of two as
///   near);
/// - with none, the first reason that holds: kNoRateAllZeroLine; kNoRateNoNegativeLine or
///   kNoRateNoPositiveLine (zero amounts do not count); kNoRateOneDayLine;
///   kNoRateDaysCancelLine; kNoRateOnlyAboveLine when the present value at
///   kHighestGrowthFactor has the sign opposite to its limit at ever higher rates (the
///   sign of the earliest day's sum that is not zero), with kHighestRatePercent;
///   kNoRateOnlyBelowLine when at the lowest point evaluated it has the sign opposite to
///   its limit toward -100 % (the sign of the latest day's sum that is not zero);
///   kNoRateStaysAboveLine or kNoRateStaysBelowLine with kHighestRatePercent, or
///   kNoRateAboveInPartLine or kNoRateBelowInPartLine when only parts could be evaluated.
///   rows (2025-01-01, -1000), (2026-01-01, 1100) gives "The amounts change sign once" and
///     "Rate of return is 10.00 % a year"
void DatedRatesLines(const TableFlows& read, const numtext::TFormatSettings& fs,
                     const AddLineFn& add_line);

}  // namespace korveline::calc
