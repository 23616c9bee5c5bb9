// The rule that maps a POSIX locale's items to the settings, on every platform; the items
// of real locales are tested where they are read (format_settings_posix_test.cpp).
#include "numtext/settings_from_posix_locale.h"

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace korveline::numtext {
namespace {

// Items of a locale that gives every setting a value other than its default.
LocaleItems GermanItems() {
    // Each test below starts from these items and replaces just the ones it examines, so a
    // fallback to a default shows up against a different starting value.
    LocaleItems items;
    items.decimal_point = ",";
    items.thousands_sep = ".";
    items.currency_symbol = "\xE2\x82\xAC";  // U+20AC, three UTF-8 bytes
    items.frac_digits = 2;
    // Symbol last, set off by a space: by the tables below, this pair gives CurrencyFormat 3, and
    // the three negative items give NegCurrFormat 8.
    items.p_cs_precedes = 0;
    items.p_sep_by_space = 1;
    items.n_cs_precedes = 0;
    items.n_sep_by_space = 1;
    items.n_sign_posn = 1;
    return items;
}

// The count is of pieces, not of bytes or UTF-16 units: 255 euro signs are 765 bytes but 255
// units. A count of zero gives an empty string.
std::string Repeat(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

struct TextCase {
    const char* name;
    std::string decimal_point;
    std::string thousands_sep;
    char16_t decimal;
    char16_t thousands;
};

// A separator is kept when its UTF-8 text converts to exactly one UTF-16 unit. An empty text gives
// NUL, while two or more units give the defaults, '.' and ','. The doubled rows would catch a cut
// to the first unit: ",," must give '.', not ','. A four-byte character is a single character but
// two units, so it falls back too.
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

// The limit counts UTF-16 units after conversion, neither bytes nor characters: 255 euro signs
// pass although they take 765 bytes, and 128 surrogate pairs fail because they make 256 units. A
// symbol over the limit is dropped whole, not shortened.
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

    // CHAR_MAX is how C's locale data marks a numeric item as unavailable. It and a negative count
    // must give 0, not the 2 of the base items.
    static constexpr Case kCases[] = {{2, 2}, {0, 0}, {3, 3}, {CHAR_MAX, 0}, {-1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.frac_digits);
        LocaleItems items = GermanItems();
        items.frac_digits = c.frac_digits;
        EXPECT_EQ(SettingsFromItems(items).CurrencyDecimals, c.expected);
    }
}

// The result is 0 for a symbol first and 1 for a symbol last, plus 2 when a space of either kind
// separates them: last with space 2 gives 1 + 2 = 3. If either item is unknown the whole format is
// 0, so {0, CHAR_MAX} does not keep the 1 that the known position alone would suggest.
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

    // For example, sign position 3 with the symbol last and a space reads the fourth entry of its
    // row, 13.
    static constexpr Row kRows[] = {
        {0, {0, 4, 14, 15}}, {1, {1, 5, 9, 8}},   {2, {3, 7, 11, 10}},
        {3, {1, 6, 9, 13}},  {4, {2, 7, 12, 10}},
    };

    struct Column {
        int cs_precedes;
        int sep_by_space;
        // Position in Row::expected. Six item combinations share four entries, because space
        // values 1 and 2 lead to the same index.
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

// One unusable item is enough to give 0 for the whole format. That covers CHAR_MAX as well as
// numbers outside the known ranges: sign position 5, space 3 and precedes -1.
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

}  // namespace
}  // namespace korveline::numtext
