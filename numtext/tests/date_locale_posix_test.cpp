// Dates under the installed locales: the short date each one's LC_TIME gives, read and
// written as its users write it.
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "numtext/civil_date.h"
#include "numtext/date_parse.h"
#include "numtext/date_text.h"
#include "numtext/format_settings.h"
#include "numtext/format_settings_posix.h"
#include "numtext/settings_from_posix_locale.h"
#include "numtext/utf.h"

namespace korveline::numtext {
namespace {

// Makes the named locale this thread's own only while its items are read and then puts the global
// one back, so that no case runs under the locale of the one before.
TFormatSettings SettingsOf(const char* name) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t{});
    EXPECT_NE(locale, locale_t{}) << "locale " << name << " is not installed";
    // EXPECT_NE reports but does not return, and uselocale with a null handle changes nothing, so
    // going on would read whatever locale is current.
    if (locale == locale_t{}) {
        return {};
    }
    uselocale(locale);
    const LocaleItems items = CurrentLocaleItems();
    // The switch back comes before freelocale, since a locale in use must not be freed; the items
    // hold strings of their own and outlive it.
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(locale);
    return SettingsFromItems(items);
}

TEST(DateLocales, ShortDatesOfTheLocales) {
    struct Case {
        const char* locale;
        std::u16string_view written;  // 2026-08-01 in the short date form
        std::u16string_view typed;    // 2026-08-01 typed without leading zeros
        std::u16string_view other;    // the other order: no date (or another day)
        std::optional<CivilDate> other_date;
    };

    // The "other" column shows what the form decides: "8/1/2026" is 8 January in fr_FR, while
    // de_DE refuses its slashes. ja_JP.eucJP has a codeset other than UTF-8, and its dates take
    // the ISO form.
    const Case kCases[] = {
        {"en_US.UTF-8", u"08/01/2026", u"8/1/2026", u"13/08/2026", std::nullopt},
        {"C.UTF-8", u"08/01/2026", u"8/1/2026", u"01.08.2026", std::nullopt},
        {"C", u"08/01/2026", u"8/1/2026", u"8/1/26", std::nullopt},
        {"de_DE.UTF-8", u"01.08.2026", u"1.8.2026", u"8/1/2026", std::nullopt},
        {"fr_FR.UTF-8", u"01/08/2026", u"1/8/2026", u"8/1/2026", CivilDate{2026, 1, 8}},
        {"ja_JP.eucJP", u"2026-08-01", u"2026-8-1", u"8/1/2026", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.locale);
        const TFormatSettings fs = SettingsOf(c.locale);
        const CivilDate august{2026, 8, 1};
        EXPECT_EQ(DateText(august, fs), c.written);
        EXPECT_EQ(ParseDate(c.written, fs), august);
        EXPECT_EQ(ParseDate(c.typed, fs), august);
        EXPECT_EQ(ParseDate(u"2026-08-01", fs), august);
        EXPECT_EQ(ParseDate(c.other, fs), c.other_date);
    }
}

}  // namespace
}  // namespace korveline::numtext
