#pragma once

#include <optional>
#include <string_view>

#include "numtext/format_settings.h"
#include "table/message.h"

namespace korveline::calc {

/// The rate in per cent at or below which no rate is: a growth factor at or below 0, where
/// a present value divides by zero or has no value at all.
inline constexpr double kNoRateAtOrBelowPercent = -100;

/// What a rate at or below kNoRateAtOrBelowPercent is told, after "rate <text>".
inline constexpr std::u16string_view kRateAboveFloor = u" is no good: a rate must be above -100 %.";

/// A discount rate in per cent as the user types it: the real parse under `fs`, after one
/// per-cent sign at the end of the text (blanks around it allowed) is taken off. Every
/// field and argument that takes a rate reads it here.
/// Text that is not a number shows "rate <text> is no good." (the text as typed) and gives
/// nothing; a number at or below kNoRateAtOrBelowPercent shows "rate <text>" and
/// kRateAboveFloor and gives nothing.
///   ReadRatePercent(u"7.25", en_US)   -> 7.25
///   ReadRatePercent(u"7,25", de_DE)   -> 7.25
///   ReadRatePercent(u"7.25 %", en_US) -> 7.25
///   ReadRatePercent(u"7,25%", de_DE)  -> 7.25
///   ReadRatePercent(u"7%%", en_US)    -> nothing, "rate 7%% is no good."
///   ReadRatePercent(u"% 7", en_US)    -> nothing, "rate % 7 is no good."
///   ReadRatePercent(u"1e999", en_US)  -> nothing, "rate 1e999 is no good."
///   ReadRatePercent(u"-99,99", de_DE) -> -99.99
///   ReadRatePercent(u"-100 %", en_US) gives nothing and shows
///     "rate -100 % is no good: a rate must be above -100 %."
std::optional<double> ReadRatePercent(std::u16string_view text, const numtext::TFormatSettings& fs,
                                      const table::ShowMessageFn& show_message);

/// The growth factor of a rate in per cent as the user types it: GrowthFactor
/// (calc/commands.h), except that a whole rate from kLowestTableRatePercent to
/// kHighestTableRatePercent gives the
/// present value table's own growth factor (PresentValueTableFactors), so that its line is
/// the table's line to the last digit; from 13 % on, that is one unit above 1 + rate / 100.
///   GrowthFactorOfRate(7.25) -> 1.0725
///   GrowthFactorOfRate(12)   -> 1.12
///   GrowthFactorOfRate(13)   -> nextafter(1.13, 2)
double GrowthFactorOfRate(double rate_percent);

}  // namespace korveline::calc
