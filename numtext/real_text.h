#pragma once

#include <cstdint>
#include <string>

#include "numtext/format_settings.h"

namespace korveline::numtext {

/// The most significant digits a general text shows.
inline constexpr int kGeneralDigits = 15;

/// The most fraction digits a fixed or money text shows; a value that rounds to
/// 10^kFixedDigits or more is written as a general text of kFixedDigits significant digits.
inline constexpr int kFixedDigits = 18;

/// Decimal text of an integer: "-" for negatives, no grouping.
///   IntText(-2147483648) -> "-2147483648"
std::u16string IntText(std::int32_t value);

/// General real text: the shortest text of up to kGeneralDigits significant digits; fixed
/// notation for decimal exponents -3..15 of the form 0.d1d2... x 10^E,
/// scientific otherwise ("E", minus sign only when negative, no leading zeros). "INF",
/// "-INF", "NAN". Digits are exact: detail::kExactDigits (numtext/real_digits.h)
/// significant digits rounded half-even from the binary value, then cut half away from
/// zero. A value that rounds to zero is "0", never "-0".
///   GeneralText(0.1L + 0.2L, point)   -> "0.3"
///   GeneralText(0.00001L, point)      -> "1E-5"
///   GeneralText(1e15L + 1, point)     -> "1E15"
///   GeneralText(2.5L, comma)          -> "2,5"
std::u16string GeneralText(long double value, const TFormatSettings& fs);

/// Fixed text with `decimals` fraction digits (0 to kFixedDigits; others are clamped): no
/// grouping; values that round to 10^kFixedDigits or more are written as the general text
/// with kFixedDigits significant digits. "INF", "-INF", "NAN" as in GeneralText.
///   FixedText(2.675, 2, point)  -> "2.67"    (the double is just below 2.675)
///   FixedText(-0.005L, 2, point) -> "-0.01"
///   FixedText(-0.004L, 2, point) -> "0.00"
std::u16string FixedText(long double value, int decimals, const TFormatSettings& fs);

/// Money text: `CurrencyDecimals` decimals (at most kFixedDigits written), grouped by
/// `ThousandSeparator`, laid out by `CurrencyFormat` or, for a value negative after
/// rounding, `NegCurrFormat`. Values that round to 10^kFixedDigits or more: general text
/// with kFixedDigits digits, no currency string, the exponent zero-padded to
/// `CurrencyDecimals` digits when those are 4 or fewer. "INF", "-INF", "NAN" as in
/// GeneralText.
///   MoneyText(-1234.5L, en_US) -> "-$1,234.50"
///   MoneyText(1234.5L, de_DE)  -> "1.234,50 €"
std::u16string MoneyText(long double value, const TFormatSettings& fs);

}  // namespace korveline::numtext
