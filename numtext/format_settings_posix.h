#pragma once

// The regional settings on POSIX: the calls that read a locale's items from the C
// library. The rule that maps them is settings_from_posix_locale.h.
#include <string>
#include <string_view>

#include "numtext/settings_from_posix_locale.h"

namespace korveline::numtext {

/// `text` in `codeset` (an iconv name, as `nl_langinfo(CODESET)` gives it) as UTF-8. A
/// byte sequence the codeset does not define reads as U+FFFD; UTF-8, an empty or unknown
/// codeset leave the bytes as they are.
///   LocaleTextToUtf8("\xA4", "ISO-8859-15")     -> "\xE2\x82\xAC"  (the euro sign)
///   LocaleTextToUtf8("\x9A", "KOI8-R")          -> "\xC2\xA0"      (no-break space)
///   LocaleTextToUtf8("\xA1\xEF", "EUC-JP")      -> "\xEF\xBF\xA5"  (fullwidth yen sign)
std::string LocaleTextToUtf8(std::string_view text, const char* codeset);

/// The items of the current C locale (`localeconv()` and LC_TIME's `nl_langinfo(D_FMT)`,
/// the thread's locale when one is set), each text decoded by the codeset of its
/// category's locale; call after `setlocale(LC_ALL, "")`.
LocaleItems CurrentLocaleItems();

}  // namespace korveline::numtext
