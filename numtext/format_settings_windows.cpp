// The regional settings on Windows: the current user's locale, through the locale
// functions, read once at start-up; the rule that maps the answers is
// settings_from_windows_locale.h. The POSIX side is format_settings_posix.cpp.
#include <windows.h>

#include "numtext/format_settings.h"
#include "numtext/settings_from_windows_locale.h"

namespace korveline::numtext {

TFormatSettings ReadUserSettings() {
    // The main thread takes the user's default locale, and the settings are read for
    // the thread's locale.
    SetThreadLocale(LOCALE_USER_DEFAULT);
    const LCID locale = GetThreadLocale();
    return SettingsFromLocaleInfo([locale](LocaleItem item, char16_t* buffer, int size) {
        static_assert(sizeof(wchar_t) == sizeof(char16_t));
        return GetLocaleInfoW(locale, static_cast<LCTYPE>(item), reinterpret_cast<wchar_t*>(buffer),
                              size);
    });
}

std::string_view UserSettingsSource() {
    return "that Windows keeps for the user";
}

}  // namespace korveline::numtext
