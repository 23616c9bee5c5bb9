#pragma once

// The rule that makes the regional settings of a POSIX locale's items, the same and
// tested on every platform; the POSIX side (format_settings_posix.h) reads the items from
// the C library.
#include <string>

#include "numtext/format_settings.h"

namespace korveline::numtext {

/// The locale items the settings are made from, as `localeconv()` gives them:
/// texts in UTF-8 (decoded from the locale's own codeset), numbers as `char`, where
/// `CHAR_MAX` means "not known".
struct LocaleItems {
    std::string decimal_point;
    std::string thousands_sep;
    std::string currency_symbol;
    int frac_digits = 0;
    int p_cs_precedes = 0;
    int p_sep_by_space = 0;
    int n_cs_precedes = 0;
    int n_sep_by_space = 0;
    int n_sign_posn = 0;
    std::string d_fmt;  ///< `nl_langinfo(D_FMT)` of LC_TIME, the short date pattern
};

/// Maps locale items to settings:
/// - a separator of exactly one UTF-16 unit is taken; an empty one gives NUL; a longer
///   one gives "." (decimal) or "," (thousands);
/// - a currency symbol over 255 UTF-16 units gives the empty text;
/// - `frac_digits` of `CHAR_MAX` (or below 0) gives 0 decimals;
/// - the precedes/space/sign-position items pick `CurrencyFormat` and `NegCurrFormat`
///   (any `CHAR_MAX` among the items a format uses, or any other value C does not
///   define, gives that format 0); a space of either kind (1 or 2) gives a spaced layout;
/// - `d_fmt` gives the short date form (ShortDateFromPosix, numtext/short_date.h; an empty
///   one gives kIsoDateForm).
///   SettingsFromItems(en_US items) -> "$", CurrencyFormat 0, NegCurrFormat 1, 2 decimals
///   SettingsFromItems(de_DE items) -> "€", CurrencyFormat 3, NegCurrFormat 8, 2 decimals
TFormatSettings SettingsFromItems(const LocaleItems& items);

}  // namespace korveline::numtext
