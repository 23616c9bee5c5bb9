/*
 * Checks how locale items become a TFormatSettings, first from hand-made items and then from
 * locales installed on the machine. The table tests start each row from the German items,
 * overwrite the ones under test and compare the fields that SettingsFromItems derives from them.
 * The installed locales are reached in two ways: made current for the thread and read with
 * CurrentLocaleItems, or named in LC_ALL and read with ReadUserSettings. Both ways change state
 * outside the test, so each pass puts it back before the next locale is tried.
 */
#include "numtext/format_settings.h"

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "testing/expect_settings.h"
#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using testing::ExpectSettings;

// Items of a locale that gives every setting a value other than its default.
LocaleItems GermanItems() {
    // Because these values differ from the defaults, a row that expects a fallback such as 0
    // cannot pass just because its item was ignored.
    LocaleItems items;
    items.decimal_point = ",";
    items.thousands_sep = ".";
    items.currency_symbol = "\xE2\x82\xAC";  // U+20AC, three UTF-8 bytes
    items.frac_digits = 2;
    // Symbol last with a space: CurrencyFormat 3.
    items.p_cs_precedes = 0;
    items.p_sep_by_space = 1;
    // Symbol last, a space, sign position 1: NegCurrFormat 8, the last entry of that row in
    // NegCurrFormatTable.
    items.n_cs_precedes = 0;
    items.n_sep_by_space = 1;
    items.n_sign_posn = 1;
    return items;
}

// The count is in pieces, not bytes: the three-byte euro sign repeated 255 times is 765 bytes. A
// count of zero or less gives an empty string.
std::string Repeat(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// The separator texts are UTF-8 as the locale would give them; the expected values are single
// UTF-16 units, with NUL for no separator.
struct TextCase {
    const char* name;
    std::string decimal_point;
    std::string thousands_sep;
    char16_t decimal;
    char16_t thousands;
};

// Text that is not exactly one UTF-16 unit must fall back to '.' for decimals and ',' for
// thousands, while empty text gives NUL. F0 9F 98 80 is one character but needs a surrogate pair,
// so it falls back too. The German items hold the two marks the other way round, so a fallback
// cannot be mistaken for a value left over from them.
TEST(FormatSettings, SeparatorsAreOneUtf16Unit) {
    const TextCase kCases[] = {
        {"locale's own", ",", ".", u',', u'.'},
        {"empty", "", "", u'\0', u'\0'},
        {"two characters", ",,", "..", u'.', u','},
        {"two-byte character", "\xC2\xB7", "\xC2\xA0", u'\u00B7', u'\u00A0'},
        {"three-byte character", "\xD9\xAB", "\xE2\x80\xAF", u'\u066B', u'\u202F'},
        {"two UTF-16 units", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", u'.', u','},
        {"character and blank", ", ", ". ", u'.', u','},
    };
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        LocaleItems items = GermanItems();
        items.decimal_point = c.decimal_point;
        items.thousands_sep = c.thousands_sep;
        const TFormatSettings fs = SettingsFromItems(items);
        EXPECT_EQ(fs.DecimalSeparator, c.decimal);
        EXPECT_EQ(fs.ThousandSeparator, c.thousands);
    }
}

// The limit counts UTF-16 units, not bytes or characters: 255 euro signs are kept although they
// take 765 bytes, while 128 surrogate pairs make 256 units and are refused. A symbol over the
// limit gives an empty string and is not cut short.
TEST(FormatSettings, CurrencyStringUpTo255Units) {
    struct Case {
        const char* name;
        std::string symbol;
        std::u16string expected;
    };

    const Case kCases[] = {
        {"euro", "\xE2\x82\xAC", u"\u20AC"},
        {"empty", "", u""},
        {"letters", "CHF", u"CHF"},
        {"255 units", Repeat("a", 255), std::u16string(255, u'a')},
        {"256 units", Repeat("a", 256), u""},
        {"255 three-byte characters", Repeat("\xE2\x82\xAC", 255), std::u16string(255, u'\u20AC')},
        {"128 surrogate pairs", Repeat("\xF0\x9F\x98\x80", 128), u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LocaleItems items = GermanItems();
        items.currency_symbol = c.symbol;
        EXPECT_EQ(SettingsFromItems(items).CurrencyString, c.expected);
    }
}

TEST(FormatSettings, CurrencyDecimals) {
    struct Case {
        int frac_digits;
        std::uint8_t expected;
    };

    // CHAR_MAX is how the C library marks an item the locale does not specify. Converted straight
    // to the 8-bit field, -1 would become 255, so both must be caught and give 0.
    static constexpr Case kCases[] = {{2, 2}, {0, 0}, {3, 3}, {CHAR_MAX, 0}, {-1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.frac_digits);
        LocaleItems items = GermanItems();
        items.frac_digits = c.frac_digits;
        EXPECT_EQ(SettingsFromItems(items).CurrencyDecimals, c.expected);
    }
}

// With both items known, the result is 0 for symbol first or 1 for symbol last, plus 2 when there
// is a space: {0, 2} gives 1 + 2 = 3. One unknown item is enough to give 0, even if the other is
// known.
TEST(FormatSettings, CurrencyFormat) {
    struct Case {
        int cs_precedes;
        int sep_by_space;
        std::uint8_t expected;
    };

    static constexpr Case kCases[] = {
        {1, 0, 0},        {0, 0, 1},        {1, 1, 2},
        {1, 2, 2},        {0, 1, 3},        {0, 2, 3},
        {CHAR_MAX, 1, 0}, {0, CHAR_MAX, 0}, {CHAR_MAX, CHAR_MAX, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.cs_precedes << ", " << c.sep_by_space);
        LocaleItems items = GermanItems();
        // Only the items for non-negative amounts change here; NegCurrFormat is tested through the
        // n_ items.
        items.p_cs_precedes = c.cs_precedes;
        items.p_sep_by_space = c.sep_by_space;
        EXPECT_EQ(SettingsFromItems(items).CurrencyFormat, c.expected);
    }
}

// One row per sign position; the columns are symbol first without space, symbol last
// without space, symbol first with space, symbol last with space.
TEST(FormatSettings, NegCurrFormatTable) {
    struct Row {
        int sign_posn;
        std::uint8_t expected[4];
    };

    // Position 0 means parentheses, 1 and 2 put the sign before or after the whole amount, 3 and 4
    // right before or after the symbol. So rows 1 and 3 agree when the symbol comes first (1 and
    // 9) and differ when it comes last (5 and 8 against 6 and 13). The table uses each code from 0
    // to 15.
    static constexpr Row kRows[] = {
        {0, {0, 4, 14, 15}}, {1, {1, 5, 9, 8}},   {2, {3, 7, 11, 10}},
        {3, {1, 6, 9, 13}},  {4, {2, 7, 12, 10}},
    };

    // Links a pair of items to its place in Row::expected. Six pairs share four places, since a
    // spacing of 2 must give the same code as 1.
    struct Column {
        int cs_precedes;
        int sep_by_space;
        int index;
    };

    // A separating space of either kind (1 or 2) picks the spaced layouts.
    static constexpr Column kColumns[] = {{1, 0, 0}, {0, 0, 1}, {1, 1, 2},
                                          {0, 1, 3}, {1, 2, 2}, {0, 2, 3}};
    for (const Row& row : kRows) {
        for (const Column& column : kColumns) {
            SCOPED_TRACE(::testing::Message()
                         << "sign " << row.sign_posn << ", precedes " << column.cs_precedes
                         << ", space " << column.sep_by_space);
            LocaleItems items = GermanItems();
            items.n_cs_precedes = column.cs_precedes;
            items.n_sep_by_space = column.sep_by_space;
            items.n_sign_posn = row.sign_posn;
            EXPECT_EQ(SettingsFromItems(items).NegCurrFormat, row.expected[column.index]);
        }
    }
}

// An item outside its known range must give 0 and not be read as merely true or nonzero: {-1, 1,
// 1} taken as symbol first would give 9, and {0, 3, 1} taken as spaced would give 8.
TEST(FormatSettings, NegCurrFormatUnknownItems) {
    struct Case {
        int cs_precedes;
        int sep_by_space;
        int sign_posn;
    };

    // Without the unknown item each row would give 8.
    static constexpr Case kCases[] = {
        {CHAR_MAX, 1, 1}, {0, CHAR_MAX, 1}, {0, 1, CHAR_MAX}, {0, 1, 5}, {0, 3, 1}, {-1, 1, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message()
                     << c.cs_precedes << ", " << c.sep_by_space << ", " << c.sign_posn);
        LocaleItems items = GermanItems();
        items.n_cs_precedes = c.cs_precedes;
        items.n_sep_by_space = c.sep_by_space;
        items.n_sign_posn = c.sign_posn;
        EXPECT_EQ(SettingsFromItems(items).NegCurrFormat, 0);
    }
}

// The three numbers in expected are CurrencyFormat, NegCurrFormat and CurrencyDecimals, so 3, 8, 2
// is the result the German items give as well.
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
        // newlocale returns a null locale_t for a name it cannot load. The assertion then leaves
        // the test before the thread's locale has been touched.
        const locale_t locale = newlocale(LC_ALL_MASK, c.name, locale_t{});
        ASSERT_NE(locale, locale_t{}) << "locale " << c.name << " is not installed";
        // Affects the calling thread only. The items have to be read while this locale is current.
        uselocale(locale);
        const LocaleItems items = CurrentLocaleItems();
        // The thread must leave the locale before it is freed, as freeing one still in use is
        // undefined. The conversion below runs after that, so the items must not point into the
        // locale.
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(locale);
        ExpectSettings(SettingsFromItems(items), c.expected);
    }
}

// Sets LC_ALL for the process while it lives, and puts back "C" afterwards.
class ScopedLcAll {
public:
    // Changes only the environment; the locale itself changes when ReadUserSettings is called.
    // LC_ALL outranks LANG and the single LC_ variables, so the machine's own values of those do
    // not matter.
    explicit ScopedLcAll(const char* name) {
        if (const char* old = std::getenv("LC_ALL")) {
            // Copied because setenv may invalidate the pointer that getenv returned.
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
        // ReadUserSettings leaves the process in the locale it picked, so restoring the variable
        // alone would let that locale reach later tests.
        std::setlocale(LC_ALL, "C");
    }

    // A copy would restore the environment a second time, possibly while another guard is active.
    ScopedLcAll(const ScopedLcAll&) = delete;
    ScopedLcAll& operator=(const ScopedLcAll&) = delete;

private:
    // No value means LC_ALL was not set, which is kept apart from set but empty so that the
    // destructor can unset it again.
    std::optional<std::string> old_;
};

TEST(FormatSettings, ReadUserSettingsSetsTheProcessLocale) {
    // Picked by position: this must stay the de_DE.UTF-8 row if kLocales is reordered.
    const LocaleCase& german = kLocales[2];
    const ScopedLcAll lc_all(german.name);
    ExpectSettings(ReadUserSettings(), german.expected);
    // A null name only queries. The guard is still alive here; its destructor would have put "C"
    // back.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), german.name);
}

TEST(FormatSettings, ReadUserSettingsDecodesTheLocalesCodeset) {
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.name);
        // Lives for one pass, so each locale starts from "C" and not from the one before it.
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

    // The same byte A4 is the euro sign in ISO-8859-15 and U+00A4 in ISO-8859-1, so the codeset
    // has to be honoured. Bytes that cannot be converted become U+FFFD (EF BF BD), whereas text in
    // UTF-8 or in an unknown codeset comes back unchanged, even if it is not valid.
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
        // PrintToString escapes the bytes that are not printable, which keeps the trace readable.
        SCOPED_TRACE(::testing::Message() << c.codeset << " " << ::testing::PrintToString(c.text));
        EXPECT_EQ(LocaleTextToUtf8(c.text, c.codeset), c.utf8);
    }
}

// The examples of format_settings.h, read from the header. "en_US items" are the items
// the installed locale en_US.UTF-8 gives; the result lists the currency symbol and the
// fields it names.
TEST(FormatSettings, CommentExamples) {
    using testing::Bytes;
    using testing::HeaderExample;
    using testing::Units;
    using testing::Value;
    testing::CheckHeaderExamples(
        "numtext/format_settings.h",
        {{"SettingsFromItems",
          {1,
           [](const HeaderExample& e) {
               constexpr std::string_view kItems = " items";
               const std::string_view arg = e.args[0];
               // Keeps the unsigned subtraction below from wrapping and ensures a name is left:
               // "en_US items" becomes "en_US" and then "en_US.UTF-8".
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
               // The fields come in a fixed order: symbol, CurrencyFormat, NegCurrFormat,
               // decimals. The count is checked before they are indexed.
               ASSERT_EQ(e.fields.size(), 4U);
               EXPECT_EQ(fs.CurrencyString, Units(e.fields[0]));
               constexpr std::string_view kFormat = "CurrencyFormat ";
               constexpr std::string_view kNeg = "NegCurrFormat ";
               constexpr std::string_view kDecimals = " decimals";
               // A field shorter than its label fails here, before the substr below could throw
               // for a start past the end.
               ASSERT_EQ(e.fields[1].substr(0, kFormat.size()), kFormat);
               EXPECT_EQ(fs.CurrencyFormat, Value(e.fields[1].substr(kFormat.size())));
               ASSERT_EQ(e.fields[2].substr(0, kNeg.size()), kNeg);
               EXPECT_EQ(fs.NegCurrFormat, Value(e.fields[2].substr(kNeg.size())));
               // Here the label follows the number, as in "2 decimals", so it is cut from the end.
               const std::string& decimals = e.fields[3];
               ASSERT_GT(decimals.size(), kDecimals.size());
               ASSERT_EQ(decimals.substr(decimals.size() - kDecimals.size()), kDecimals);
               EXPECT_EQ(fs.CurrencyDecimals,
                         Value(decimals.substr(0, decimals.size() - kDecimals.size())));
           }}},
         {"LocaleTextToUtf8", {2, [](const HeaderExample& e) {
                                   // The temporary behind c_str() lives until the whole expression
                                   // ends, so the pointer stays valid during the call.
                                   EXPECT_EQ(
                                       LocaleTextToUtf8(Bytes(e.args[0]), Bytes(e.args[1]).c_str()),
                                       Bytes(e.result));
                               }}}});
}

TEST(FormatSettings, ReadUserSettingsFallsBackToC) {
    const ScopedLcAll lc_all("xx_NOWHERE.UTF-8");
    // Same values as the C.UTF-8 row: a point for decimals, no grouping and no currency symbol.
    ExpectSettings(ReadUserSettings(), {u'.', u'\0', u"", 0, 0, 0, kMdy});
}

}  // namespace
}  // namespace korveline::numtext
