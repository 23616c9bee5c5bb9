#pragma once

// The rule that makes the regional settings of a Windows locale's answers, the same and
// tested on every platform; the Windows side (format_settings_windows.cpp) asks Windows.
#include <cstdint>
#include <functional>

#include "numtext/format_settings.h"

namespace korveline::numtext {

/// The Windows locale items the regional settings are read from, by their Win32 numbers
/// (winnls.h), so that the rules below are the same, and tested, on every platform.
enum class LocaleItem : std::uint32_t {
    kDecimal = 0x0E,         ///< LOCALE_SDECIMAL
    kThousand = 0x0F,        ///< LOCALE_STHOUSAND
    kCurrency = 0x14,        ///< LOCALE_SCURRENCY
    kCurrencyDigits = 0x19,  ///< LOCALE_ICURRDIGITS
    kCurrencyFormat = 0x1B,  ///< LOCALE_ICURRENCY
    kNegCurrFormat = 0x1C,   ///< LOCALE_INEGCURR
    kShortDate = 0x1F,       ///< LOCALE_SSHORTDATE
};

/// One query as GetLocaleInfoW answers it: writes the item's text and its terminating
/// NUL into `buffer` of `size` UTF-16 units and gives the units written, terminator
/// included; 0 when the item cannot be read or does not fit.
using LocaleInfoFn = std::function<int(LocaleItem item, char16_t* buffer, int size)>;

/// The settings from the locale items, as Windows programs read them at start-up:
/// - each separator through a buffer of two units (one character and its terminator): a
///   value of exactly one character is taken, an empty one gives NUL, a longer one does
///   not fit and gives the fallback, "." (decimal) or "," (thousands);
/// - the currency string through a buffer of 256 units, without its terminator; a longer
///   value gives the empty text;
/// - the three numbers as texts read by the integer parse (ParseInt), a text it rejects
///   giving 0, each kept in 8 bits;
/// - the short date pattern through a buffer of 256 units, mapped by ShortDateFromWindows
///   (numtext/short_date.h);
/// - an item that cannot be read gives the fallback of its field: ".", ",", the empty
///   text, 0, and for the short date kIsoDateForm.
/// en-US gives ".", ",", "$", CurrencyFormat 0, NegCurrFormat 0 (a negative amount in
/// parentheses) and 2 decimals; de-DE gives ",", ".", "€", 3 ("n S"), 8 ("-n S") and 2.
TFormatSettings SettingsFromLocaleInfo(const LocaleInfoFn& query);

}  // namespace korveline::numtext
