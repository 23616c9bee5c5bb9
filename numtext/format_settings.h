#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numtext/short_date.h"

namespace korveline::numtext {

/// The user's regional settings, read once at start-up and only read afterwards.
/// The six number and money fields, and the short date form (the dates of a dated table).
struct TFormatSettings {
    char16_t DecimalSeparator = u'.';   ///< NUL when the locale gives none
    char16_t ThousandSeparator = u',';  ///< NUL: no grouping in money texts
    std::u16string CurrencyString;      ///< at most 255 UTF-16 units
    std::uint8_t CurrencyFormat = 0;    ///< 0 Sn, 1 nS, 2 S n, 3 n S
    std::uint8_t NegCurrFormat = 0;     ///< 0 to 15, see MoneyText
    std::uint8_t CurrencyDecimals = 0;
    ShortDateForm ShortDate{};  ///< the C locale's month/day/year with "/" unless read
};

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
/// - `d_fmt` gives the short date form (ShortDateFromPosix; an empty one gives kIsoDateForm).
///   SettingsFromItems(en_US items) -> "$", CurrencyFormat 0, NegCurrFormat 1, 2 decimals
///   SettingsFromItems(de_DE items) -> "€", CurrencyFormat 3, NegCurrFormat 8, 2 decimals
TFormatSettings SettingsFromItems(const LocaleItems& items);

/// `text` in `codeset` (an iconv name, as `nl_langinfo(CODESET)` gives it) as UTF-8. A
/// byte sequence the codeset does not define reads as U+FFFD; UTF-8, an empty or unknown
/// codeset leave the bytes as they are.
///   LocaleTextToUtf8("\xA4", "ISO-8859-15")     -> "\xE2\x82\xAC"  (the euro sign)
///   LocaleTextToUtf8("\x9A", "KOI8-R")          -> "\xC2\xA0"      (no-break space)
///   LocaleTextToUtf8("\xA1\xEF", "EUC-JP")      -> "\xEF\xBF\xA5"  (fullwidth yen sign)
std::string LocaleTextToUtf8(std::string_view text, const char* codeset);

/// The items of the current C locale (`localeconv()` and `nl_langinfo(D_FMT)`, the thread's
/// locale when one is set), each text decoded by the codeset of its category's locale; call after
/// `setlocale(LC_ALL, "")`.
LocaleItems CurrentLocaleItems();

/// Sets the process locale from the environment (`setlocale(LC_ALL, "")`) and reads the
/// settings from it. The program calls this once at start-up. On Windows it reads the
/// user's locale from Windows instead (format_settings_windows.cpp, locale_info.h), and
/// the POSIX functions above are not built.
TFormatSettings ReadUserSettings();

/// Where ReadUserSettings finds the settings, for the programs' help texts, as the words
/// after "the regional settings": "of the locale (LC_ALL, LC_NUMERIC, LC_MONETARY, LC_TIME, LANG)",
/// or on Windows "that Windows keeps for the user".
std::string_view UserSettingsSource();

}  // namespace korveline::numtext
