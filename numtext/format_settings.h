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

/// The user's settings, read from the system once at start-up (the program calls this
/// once). On POSIX it sets the process locale from the environment
/// (`setlocale(LC_ALL, "")`) and maps its items by SettingsFromItems
/// (settings_from_posix_locale.h; the calls in format_settings_posix.cpp); on Windows it
/// reads the user's locale from Windows and maps its answers by SettingsFromLocaleInfo
/// (settings_from_windows_locale.h; the calls in format_settings_windows.cpp).
TFormatSettings ReadUserSettings();

/// Where ReadUserSettings finds the settings, for the programs' help texts, as the words
/// after "the regional settings": "of the locale (LC_ALL, LC_NUMERIC, LC_MONETARY, LC_TIME,
/// LANG)",
/// or on Windows "that Windows keeps for the user".
std::string_view UserSettingsSource();

}  // namespace korveline::numtext
