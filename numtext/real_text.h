#pragma once

#include <cstdint>
#include <string>

#include "numtext/format_settings.h"

namespace korveline::numtext {

/// Decimal text of an integer: "-" for negatives, no grouping.
///   IntText(-2147483648) -> "-2147483648"
std::u16string IntText(std::int32_t value);

/// General real text: the shortest text of up to 15 significant digits; fixed notation
/// for decimal exponents -3..15 of the form 0.d1d2... x 10^E, scientific otherwise
/// ("E", minus sign only when negative, no leading zeros). "INF", "-INF", "NAN".
/// Digits are exact: 18 significant digits rounded half-even from the binary value, then
/// cut half away from zero. A value that rounds to zero is "0", never "-0".
///   GeneralText(0.1L + 0.2L, point)   -> "0.3"
///   GeneralText(0.00001L, point)      -> "1E-5"
///   GeneralText(1e15L + 1, point)     -> "1E15"
///   GeneralText(2.5L, comma)          -> "2,5"
std::u16string GeneralText(long double value, const TFormatSettings& fs);

/// Fixed text with `decimals` fraction digits (0 to 18; others are clamped): no grouping;
/// values that round to 10^18 or more are written as the general text with 18 significant
/// digits. "INF", "-INF", "NAN" as in GeneralText.
///   FixedText(2.675, 2, point)  -> "2.67"    (the double is just below 2.675)
///   FixedText(-0.005L, 2, point) -> "-0.01"
///   FixedText(-0.004L, 2, point) -> "0.00"
std::u16string FixedText(long double value, int decimals, const TFormatSettings& fs);

/// Money text: `CurrencyDecimals` decimals (at most 18 written), grouped by
/// `ThousandSeparator`, laid out by `CurrencyFormat` or, for a value negative after
/// rounding, `NegCurrFormat`. Values that round to 10^18 or more: general text with 18
/// digits, no currency string, the exponent zero-padded to `CurrencyDecimals` digits when
/// those are 4 or fewer. "INF", "-INF", "NAN" as in GeneralText.
///   MoneyText(-1234.5L, en_US) -> "-$1,234.50"
///   MoneyText(1234.5L, de_DE)  -> "1.234,50 €"
std::u16string MoneyText(long double value, const TFormatSettings& fs);

}  // namespace korveline::numtext
