#pragma once

#include "numtext/format_settings.h"

// Regional settings for tests and benchmarks, built in code so that no result depends on
// the machine's locale. Header-only: include it from any target that links
// korveline::numtext.

namespace korveline::numtext::testing {

/// The settings a default-constructed TFormatSettings holds: decimal point, comma
/// grouping, no currency symbol, layouts 0 and 0, no decimals.
inline TFormatSettings PointSettings() {
    return TFormatSettings{};
}

/// A decimal comma and full stop grouping; everything else as PointSettings().
inline TFormatSettings CommaSettings() {
    TFormatSettings fs;
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    return fs;
}

/// Separators no locale uses, decimal '?' and grouping '~', so that a hard-coded '.' or
/// ',' shows; everything else as PointSettings().
inline TFormatSettings OddSettings() {
    TFormatSettings fs;
    fs.DecimalSeparator = u'?';
    fs.ThousandSeparator = u'~';
    return fs;
}

/// en_US as the program reads it: decimal point, comma grouping, "$" before the number
/// (CurrencyFormat 0), a minus before the symbol (NegCurrFormat 1), 2 decimals; money
/// reads "-$1,234.50".
inline TFormatSettings EnUsSettings() {
    return TFormatSettings{.DecimalSeparator = u'.',
                           .ThousandSeparator = u',',
                           .CurrencyString = u"$",
                           .CurrencyFormat = 0,
                           .NegCurrFormat = 1,
                           .CurrencyDecimals = 2};
}

/// de_DE as the program reads it: decimal comma, full stop grouping, "€" after the number
/// and a space (CurrencyFormat 3), a minus first (NegCurrFormat 8), 2 decimals; money
/// reads "-1.234,50 €".
inline TFormatSettings DeDeSettings() {
    return TFormatSettings{.DecimalSeparator = u',',
                           .ThousandSeparator = u'.',
                           .CurrencyString = u"\u20AC",
                           .CurrencyFormat = 3,
                           .NegCurrFormat = 8,
                           .CurrencyDecimals = 2};
}

}  // namespace korveline::numtext::testing
