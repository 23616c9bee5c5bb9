// The regional settings as the Windows build reads them from the user's locale. The
// tests run under Wine, whose user locale follows LANG and LC_ALL and whose locale
// functions answer from real locale data; each run names the locale it expects in
// KORVELINE_TEST_LOCALE (en-US unless told).
#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "numtext/format_settings.h"
#include "testing/expect_settings.h"

namespace korveline::numtext {
namespace {

struct Expected {
    std::string_view locale;
    TFormatSettings settings;
};

TEST(WindowsSettings, ReadUserSettingsFollowsTheUserLocale) {
    static const Expected kLocales[] = {
        // A negative amount in parentheses: ($15.38).
        // The short date month/day/year without leading zeros: 8/1/2026.
        {"en-US", {u'.', u',', u"$", 0, 0, 2, {DateOrder::kMonthDayYear, u'/', false, false}}},
        // The currency after the amount, a space between: -15,38 €.
        // The short date day.month.year: Wine's de-DE gives "d.M.yyyy", 1.8.2026 (Windows'
        // own gives "dd.MM.yyyy"; date_test maps both).
        {"de-DE", {u',', u'.', u"\u20AC", 3, 8, 2, {DateOrder::kDayMonthYear, u'.', false, false}}},
        // A no-break space between thousands, the currency after the amount, a negative
        // amount in brackets: (15,38 €).
        // The short date day/month/year: 01/08/2026.
        {"fr-FR",
         {u',', u'\u00A0', u"\u20AC", 3, 15, 2, {DateOrder::kDayMonthYear, u'/', true, true}}},
    };
    const char* named = std::getenv("KORVELINE_TEST_LOCALE");
    const std::string_view locale = named != nullptr ? named : "en-US";
    for (const Expected& e : kLocales) {
        if (e.locale != locale) {
            continue;
        }
        testing::ExpectSettings(ReadUserSettings(), e.settings);
        return;
    }
    FAIL() << "no settings known for the locale " << locale;
}

}  // namespace
}  // namespace korveline::numtext
