// The regional settings from the real POSIX locales that the machine set-up makes: their
// items as the C library gives them, and the settings the program reads at start-up.
#include "numtext/format_settings_posix.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "numtext/format_settings.h"
#include "testing/expect_settings.h"
#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using testing::ExpectSettings;

struct LocaleCase {
    const char* name;
    TFormatSettings expected;
};

// Short dates: month/day/year (C's "%m/%d/%y" too), day.month.year, day/month/year.
constexpr ShortDateForm kMdy{};
constexpr ShortDateForm kDmyDot{DateOrder::kDayMonthYear, u'.', true, true};
constexpr ShortDateForm kDmySlash{DateOrder::kDayMonthYear, u'/', true, true};

// The locales the machine set-up generates (scripts/setup); a missing one fails.
const LocaleCase kLocales[] = {
    {"C.UTF-8", {u'.', u'\0', u"", 0, 0, 0, kMdy}},
    {"en_US.UTF-8", {u'.', u',', u"$", 0, 1, 2, kMdy}},
    {"de_DE.UTF-8", {u',', u'.', u"\u20AC", 3, 8, 2, kDmyDot}},
    {"fr_FR.UTF-8", {u',', u'\u202F', u"\u20AC", 3, 8, 2, kDmySlash}},
    // Legacy codesets: an 8-bit one with the euro sign at A4, an 8-bit one whose grouping
    // is a no-break space, a multibyte one (whose short date "%Y年%m月%d日" is read in it
    // and gives the ISO form).
    {"de_DE@euro", {u',', u'.', u"\u20AC", 3, 8, 2, kDmyDot}},
    {"ru_RU.KOI8-R", {u',', u'\u00A0', u"\u0440\u0443\u0431", 3, 8, 2, kDmyDot}},
    {"ru_RU.CP1251", {u',', u'\u00A0', u"\u0440\u0443\u0431", 3, 8, 2, kDmyDot}},
    {"ja_JP.eucJP", {u'.', u',', u"\uFFE5", 0, 2, 0, kIsoDateForm}},
};

TEST(FormatSettings, RealLocales) {
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.name);
        const locale_t locale = newlocale(LC_ALL_MASK, c.name, locale_t{});
        ASSERT_NE(locale, locale_t{}) << "locale " << c.name << " is not installed";
        uselocale(locale);
        const LocaleItems items = CurrentLocaleItems();
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(locale);
        ExpectSettings(SettingsFromItems(items), c.expected);
    }
}

// Sets LC_ALL for the process while it lives, and puts back "C" afterwards.
class ScopedLcAll {
public:
    explicit ScopedLcAll(const char* name) {
        if (const char* old = std::getenv("LC_ALL")) {
            old_ = old;
        }
        setenv("LC_ALL", name, 1);
    }

    ~ScopedLcAll() {
        if (old_) {
            setenv("LC_ALL", old_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
        std::setlocale(LC_ALL, "C");
    }

    ScopedLcAll(const ScopedLcAll&) = delete;
    ScopedLcAll& operator=(const ScopedLcAll&) = delete;

private:
    std::optional<std::string> old_;
};

TEST(FormatSettings, ReadUserSettingsSetsTheProcessLocale) {
    const LocaleCase& german = kLocales[2];
    const ScopedLcAll lc_all(german.name);
    ExpectSettings(ReadUserSettings(), german.expected);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), german.name);
}

TEST(FormatSettings, ReadUserSettingsDecodesTheLocalesCodeset) {
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.name);
        const ScopedLcAll lc_all(c.name);
        ExpectSettings(ReadUserSettings(), c.expected);
    }
}

TEST(FormatSettings, LocaleTextToUtf8) {
    struct Case {
        std::string_view text;
        const char* codeset;
        std::string_view utf8;
    };

    static constexpr Case kCases[] = {
        {"\xA4", "ISO-8859-15", "\xE2\x82\xAC"},
        {"\xA4", "ISO-8859-1", "\xC2\xA4"},
        {"\x9A", "KOI8-R", "\xC2\xA0"},
        {"\xD2\xD5\xC2", "KOI8-R", "\xD1\x80\xD1\x83\xD0\xB1"},
        {"\xF0\xF3\xE1", "CP1251", "\xD1\x80\xD1\x83\xD0\xB1"},
        {"\xA1\xEF", "EUC-JP", "\xEF\xBF\xA5"},
        {"a\xA1", "EUC-JP", "a\xEF\xBF\xBD"},  // a cut multibyte character
        {"\x98", "CP1251", "\xEF\xBF\xBD"},    // the one byte CP1251 leaves undefined
        {"\xE2\x82\xAC", "UTF-8", "\xE2\x82\xAC"},
        {"\xFF", "UTF-8", "\xFF"},  // left for the UTF-8 decoding to replace
        {"\xA4", "NO-SUCH-CODESET", "\xA4"},
        {"\xA4", "", "\xA4"},
        {"", "KOI8-R", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.codeset << " " << ::testing::PrintToString(c.text));
        EXPECT_EQ(LocaleTextToUtf8(c.text, c.codeset), c.utf8);
    }
}

// The examples of settings_from_posix_locale.h and format_settings_posix.h, read from the
// headers. "en_US items" are the items
// the installed locale en_US.UTF-8 gives; the result lists the currency symbol and the
// fields it names.
TEST(FormatSettings, CommentExamples) {
    using testing::Bytes;
    using testing::HeaderExample;
    using testing::Units;
    using testing::Value;
    testing::CheckHeaderExamples(
        "numtext/settings_from_posix_locale.h",
        {{"SettingsFromItems",
          {1, [](const HeaderExample& e) {
               constexpr std::string_view kItems = " items";
               const std::string_view arg = e.args[0];
               ASSERT_GT(arg.size(), kItems.size());
               ASSERT_EQ(arg.substr(arg.size() - kItems.size()), kItems);
               const std::string name =
                   std::string(arg.substr(0, arg.size() - kItems.size())) + ".UTF-8";
               const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), locale_t{});
               ASSERT_NE(locale, locale_t{}) << "locale " << name << " is not installed";
               uselocale(locale);
               const LocaleItems items = CurrentLocaleItems();
               uselocale(LC_GLOBAL_LOCALE);
               freelocale(locale);
               const TFormatSettings fs = SettingsFromItems(items);
               ASSERT_EQ(e.fields.size(), 4U);
               EXPECT_EQ(fs.CurrencyString, Units(e.fields[0]));
               constexpr std::string_view kFormat = "CurrencyFormat ";
               constexpr std::string_view kNeg = "NegCurrFormat ";
               constexpr std::string_view kDecimals = " decimals";
               ASSERT_EQ(e.fields[1].substr(0, kFormat.size()), kFormat);
               EXPECT_EQ(fs.CurrencyFormat, Value(e.fields[1].substr(kFormat.size())));
               ASSERT_EQ(e.fields[2].substr(0, kNeg.size()), kNeg);
               EXPECT_EQ(fs.NegCurrFormat, Value(e.fields[2].substr(kNeg.size())));
               const std::string& decimals = e.fields[3];
               ASSERT_GT(decimals.size(), kDecimals.size());
               ASSERT_EQ(decimals.substr(decimals.size() - kDecimals.size()), kDecimals);
               EXPECT_EQ(fs.CurrencyDecimals,
                         Value(decimals.substr(0, decimals.size() - kDecimals.size())));
           }}}});
    testing::CheckHeaderExamples(
        "numtext/format_settings_posix.h",
        {{"LocaleTextToUtf8", {2, [](const HeaderExample& e) {
                                   EXPECT_EQ(
                                       LocaleTextToUtf8(Bytes(e.args[0]), Bytes(e.args[1]).c_str()),
                                       Bytes(e.result));
                               }}}});
}

TEST(FormatSettings, ReadUserSettingsFallsBackToC) {
    const ScopedLcAll lc_all("xx_NOWHERE.UTF-8");
    ExpectSettings(ReadUserSettings(), {u'.', u'\0', u"", 0, 0, 0, kMdy});
}

}  // namespace
}  // namespace korveline::numtext
