#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "numtext/format_settings.h"

// Regional settings for tests and benchmarks, built in code so that no result depends on
// the machine's locale. Header-only: include it from any target that links
// korveline::numtext.

namespace korveline::testing {

/// The settings a default-constructed numtext::TFormatSettings holds: decimal point, comma
/// grouping, no currency symbol, layouts 0 and 0, no decimals.
inline numtext::TFormatSettings PointSettings() {
    return numtext::TFormatSettings{};
}

/// A decimal comma and full stop grouping; everything else as PointSettings().
inline numtext::TFormatSettings CommaSettings() {
    numtext::TFormatSettings fs;
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    return fs;
}

/// Separators no locale uses, decimal '?' and grouping '~', so that a hard-coded '.' or
/// ',' shows; everything else as PointSettings().
inline numtext::TFormatSettings OddSettings() {
    numtext::TFormatSettings fs;
    fs.DecimalSeparator = u'?';
    fs.ThousandSeparator = u'~';
    return fs;
}

/// `separators` with money in the currency `symbol`, placed by `format` (CurrencyFormat)
/// and `negative_format` (NegCurrFormat), with 2 decimals.
inline numtext::TFormatSettings WithMoney(numtext::TFormatSettings separators,
                                          std::u16string symbol, std::uint8_t format,
                                          std::uint8_t negative_format) {
    separators.CurrencyString = std::move(symbol);
    separators.CurrencyFormat = format;
    separators.NegCurrFormat = negative_format;
    separators.CurrencyDecimals = 2;
    return separators;
}

/// en_US as the program reads it: decimal point, comma grouping, "$" before the number
/// (CurrencyFormat 0), a minus before the symbol (NegCurrFormat 1), 2 decimals; money
/// reads "-$1,234.50"; the short date month/day/year, "08/01/2026" (as in PointSettings).
inline numtext::TFormatSettings EnUsSettings() {
    return WithMoney(PointSettings(), u"$", 0, 1);
}

/// de_DE as the program reads it: decimal comma, full stop grouping, "€" after the number
/// and a space (CurrencyFormat 3), a minus first (NegCurrFormat 8), 2 decimals; money
/// reads "-1.234,50 €"; the short date day.month.year, "01.08.2026".
inline numtext::TFormatSettings DeDeSettings() {
    numtext::TFormatSettings fs = WithMoney(CommaSettings(), u"\u20AC", 3, 8);
    fs.ShortDate = {numtext::DateOrder::kDayMonthYear, u'.', true, true};
    return fs;
}

}  // namespace korveline::testing
