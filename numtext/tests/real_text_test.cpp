/*
 * Checks the integer, general, fixed and money texts of numbers, and the conversions to 18 decimal
 * digits beneath them. Tables pin down rounding, separators, layouts and extreme values; further
 * tests change the process locale or the FPU rounding mode and put it back before they check.
 * Random values then go two ways: ExpectSameDigits holds FastDigits18 against PrintfDigits18, and
 * the Oracle functions rebuild the general and fixed texts by string handling alone. Fixed seeds
 * make each run repeat the same values. The last test of each group, digits and texts, takes its
 * cases from the examples in the header it covers.
 */
#include "numtext/real_text.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "numtext/real_digits.h"
#include "numtext/tests/trace_text.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using detail::Digits18;
using test_util::TraceText;

using testing::CommaSettings;
using testing::OddSettings;
using testing::PointSettings;

// OddSettings() with a currency, so that money texts show the odd separators too.
TFormatSettings OddMoney() {
    TFormatSettings fs = OddSettings();
    fs.CurrencyString = u"$";
    fs.CurrencyDecimals = 2;
    return fs;
}

// EnUsSettings() with the negative layout under test.
TFormatSettings Dollars(std::uint8_t neg_curr_format) {
    TFormatSettings fs = testing::EnUsSettings();
    fs.NegCurrFormat = neg_curr_format;
    return fs;
}

// DeDeSettings() with an ASCII symbol, so that the expected texts stay ASCII.
TFormatSettings Euros() {
    TFormatSettings fs = testing::DeDeSettings();
    fs.CurrencyString = u"EUR";
    return fs;
}

// The bits of a long double: 64-bit significand with explicit integer bit, 15-bit biased
// exponent, sign.
long double MakeReal(bool negative, int biased_exponent, std::uint64_t mantissa) {
    // A long double may occupy more bytes than the ten that carry its value; zeroing the array
    // keeps the padding defined.
    unsigned char bytes[sizeof(long double)] = {};
    // The sign is bit 15 above the 15 exponent bits: MakeReal(true, 0x7FFF, 0) stores 0xFFFF here.
    // The mask keeps an exponent that is too large from spilling into the sign.
    const auto sign_exponent =
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biased_exponent & 0x7FFF));
    // The significand fills bytes 0 to 7 and sign and exponent bytes 8 and 9, the little-endian
    // x87 layout. With exponent 16383 and mantissa 1ULL << 63 the result is 1.0. Copying bytes
    // also allows encodings that no arithmetic would produce.
    std::memcpy(bytes, &mantissa, sizeof mantissa);
    std::memcpy(bytes + 8, &sign_exponent, sizeof sign_exponent);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

TEST(IntText, WholeRange) {
    struct Case {
        std::int32_t value;
        const char16_t* text;
    };

    // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit in an int
    // before the minus applies. Its text matters because negating it in 32 bits would overflow.
    const Case cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-1, u"-1"},
        {100, u"100"},
        {1234567, u"1234567"},
        {2147483647, u"2147483647"},
        {-2147483647 - 1, u"-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IntText(c.value), c.text);
    }
}

TEST(GeneralText, Table) {
    struct Case {
        long double value;
        const char16_t* text;
    };

    // The general text keeps 15 significant digits and chooses its form after rounding. Thus
    // 999999999999999.4 stays plain, while 999999999999999.9 rounds up to 10^15 and becomes 1E15.
    // At the small end 0.0001 is still plain and 0.00001 turns into 1E-5. Zero and NaN lose their
    // sign, infinity keeps it.
    const Case cases[] = {
        {3.0L, u"3"},
        {2.5L, u"2.5"},
        {static_cast<long double>(0.1 + 0.2), u"0.3"},
        {1.0L / 3.0L, u"0.333333333333333"},
        {static_cast<long double>(1.0 / 3.0), u"0.333333333333333"},
        {0.0001L, u"0.0001"},
        {0.00001L, u"1E-5"},
        {-0.00000015L, u"-1.5E-7"},
        {999999999999999.0L, u"999999999999999"},
        {1234567890123456.0L, u"1.23456789012346E15"},
        {1e15L + 1, u"1E15"},
        {999999999999999.9L, u"1E15"},
        {static_cast<long double>(1e300), u"1E300"},
        {-0.0L, u"0"},
        {0.0L, u"0"},
        {1e15L, u"1E15"},
        {999999999999999.4L, u"999999999999999"},
        {123456789012345.0L, u"123456789012345"},
        {0.001L, u"0.001"},
        {0.00123L, u"0.00123"},
        {-2.5L, u"-2.5"},
        {1e-300L, u"1E-300"},
        {1e16L, u"1E16"},
        {-1.5e20L, u"-1.5E20"},
        {0.1L + 0.2L, u"0.3"},
        {std::numeric_limits<long double>::infinity(), u"INF"},
        {-std::numeric_limits<long double>::infinity(), u"-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), u"NAN"},
        {-std::numeric_limits<long double>::quiet_NaN(), u"NAN"},
    };
    for (const Case& c : cases) {
        // The trace names the table row in a failure message; it lasts until the end of the loop
        // body.
        SCOPED_TRACE(TraceText(c.text));
        EXPECT_EQ(GeneralText(c.value, PointSettings()), c.text);
    }
}

TEST(GeneralText, UsesDecimalSeparator) {
    struct Case {
        long double value;
        TFormatSettings fs;
        const char16_t* text;
    };

    // The decimal separator also appears in the exponent form, as in 1?234E-5. The whole part is
    // never grouped here: 1234567.5 gives 1234567?5, without the thousand separator of the
    // settings.
    const Case cases[] = {
        {2.5L, CommaSettings(), u"2,5"},
        {2.5L, OddSettings(), u"2?5"},
        {0.00001234L, OddSettings(), u"1?234E-5"},
        {1234567.5L, OddSettings(), u"1234567?5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.text));
        EXPECT_EQ(GeneralText(c.value, c.fs), c.text);
    }
}

TEST(FixedText, Table) {
    struct Case {
        long double value;
        const char16_t* zero_decimals;
        const char16_t* two_decimals;
    };

    // Halves go away from zero, judged on the 18-digit form of the value. So 0.125 gives 0.13, but
    // the double 2.675 is 2.67499999999999982 and gives 2.67. The minus sign survives only if a
    // non-zero digit does: -0.005 gives -0.01 and -0.004 gives 0.00. From 10^18 on the exponent
    // form with 18 digits takes over, whatever the number of decimals.
    const Case cases[] = {
        {0.125L, u"0", u"0.13"},
        {0.5L, u"1", u"0.50"},
        {2.5L, u"3", u"2.50"},
        {static_cast<long double>(2.675), u"3", u"2.67"},
        {-0.004L, u"0", u"0.00"},
        {-0.005L, u"0", u"-0.01"},
        {-0.5L, u"-1", u"-0.50"},
        {static_cast<long double>(29.999999999999996), u"30", u"30.00"},
        {1234.5L, u"1235", u"1234.50"},
        {1e20L, u"1E20", u"1E20"},
        {0.0L, u"0", u"0.00"},
        {-0.0L, u"0", u"0.00"},
        {0.0004L, u"0", u"0.00"},
        {0.05L, u"0", u"0.05"},
        {999999999999999999.0L, u"999999999999999999", u"999999999999999999.00"},
        {1e18L, u"1E18", u"1E18"},
        {123456789012345678.125L, u"123456789012345678", u"123456789012345678.00"},
        {1e19L, u"1E19", u"1E19"},
        {-1.2345678901234567891e25L, u"-1.23456789012345679E25", u"-1.23456789012345679E25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.two_decimals));
        EXPECT_EQ(FixedText(c.value, 0, PointSettings()), c.zero_decimals);
        EXPECT_EQ(FixedText(c.value, 2, PointSettings()), c.two_decimals);
    }
}

TEST(FixedText, SeparatorsAndOtherDecimals) {
    struct Case {
        long double value;
        int decimals;
        TFormatSettings fs;
        const char16_t* text;
    };

    // Decimals are held to the range 0 to 18: 25 writes 18 places and -1 acts as 0, so 1.5 becomes
    // 2. Only 18 significant digits are kept, so 12 1/3 with 18 decimals ends in two filled zeros.
    // At the last place 5E-19 still rounds away from zero and 4E-19 vanishes.
    const Case cases[] = {
        {1234567.25L, 2, OddSettings(), u"1234567?25"},
        {1234567.25L, 2, CommaSettings(), u"1234567,25"},
        {0.001L, 5, PointSettings(), u"0.00100"},
        {1.0L / 3.0L, 18, PointSettings(), u"0.333333333333333333"},
        {2.0L / 3.0L, 18, PointSettings(), u"0.666666666666666667"},
        {12.0L + 1.0L / 3.0L, 18, PointSettings(), u"12.333333333333333300"},
        {-0.0000000000000000005L, 18, PointSettings(), u"-0.000000000000000001"},
        {0.0000000000000000004L, 18, PointSettings(), u"0.000000000000000000"},
        {1.5L, 25, PointSettings(), u"1.500000000000000000"},
        {1.5L, -1, PointSettings(), u"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.text));
        EXPECT_EQ(FixedText(c.value, c.decimals, c.fs), c.text);
    }
}

TEST(MoneyText, DollarTable) {
    struct Case {
        long double value;
        const char16_t* neg_format0;
        const char16_t* neg_format1;
    };

    // Rounding comes before sign and grouping. 999.995 becomes 1000.00 and so gains a thousand
    // separator, and -0.001 becomes zero and gets neither minus nor parentheses. A value too large
    // for the fixed form drops the currency symbol and the grouping as well: 1E20.
    const Case cases[] = {
        {1234.5L, u"$1,234.50", u"$1,234.50"},
        {-1234.5L, u"($1,234.50)", u"-$1,234.50"},
        {1234567.891L, u"$1,234,567.89", u"$1,234,567.89"},
        {static_cast<long double>(999.995), u"$1,000.00", u"$1,000.00"},
        {-0.001L, u"$0.00", u"$0.00"},
        {-0.005L, u"($0.01)", u"-$0.01"},
        {0.0L, u"$0.00", u"$0.00"},
        {-0.0L, u"$0.00", u"$0.00"},
        {1e20L, u"1E20", u"1E20"},
        {999.0L, u"$999.00", u"$999.00"},
        {100000.0L, u"$100,000.00", u"$100,000.00"},
        {-123456789012345678.0L, u"($123,456,789,012,345,678.00)", u"-$123,456,789,012,345,678.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.neg_format0));
        EXPECT_EQ(MoneyText(c.value, Dollars(0)), c.neg_format0);
        EXPECT_EQ(MoneyText(c.value, Dollars(1)), c.neg_format1);
    }
}

TEST(MoneyText, OtherSettings) {
    TFormatSettings no_decimals = Dollars(1);
    no_decimals.CurrencyDecimals = 0;
    TFormatSettings no_grouping = Dollars(1);
    // A zero character as the separator switches grouping off instead of being written between the
    // digits.
    no_grouping.ThousandSeparator = u'\0';
    TFormatSettings long_symbol = Dollars(1);
    long_symbol.CurrencyString = u"S$n";

    struct Case {
        long double value;
        TFormatSettings fs;
        const char16_t* text;
    };

    // With no decimals the separator disappears too, and -0.4 rounds to a plain $0. The symbol may
    // have several characters; the layout places S$n as a whole.
    const Case cases[] = {
        {1234.5L, Euros(), u"1.234,50 EUR"},
        {-1234.5L, Euros(), u"-1.234,50 EUR"},
        {1234.5L, no_decimals, u"$1,235"},
        {-1234.5L, no_decimals, u"-$1,235"},
        {-0.4L, no_decimals, u"$0"},
        {1234567.5L, no_grouping, u"$1234567.50"},
        {1234567.125L, OddMoney(), u"$1~234~567?13"},
        {-2.5L, long_symbol, u"-S$n2.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.text));
        EXPECT_EQ(MoneyText(c.value, c.fs), c.text);
    }
}

TEST(MoneyText, EveryLayout) {
    struct Case {
        std::uint8_t format;
        const char16_t* positive;
        const char16_t* negative;
    };

    // Positive layouts use CurrencyFormat (above 3 acts as 3), negative ones NegCurrFormat
    // (above 15 acts as 15).
    const Case cases[] = {
        {0, u"$1.50", u"($1.50)"},    {1, u"1.50$", u"-$1.50"},     {2, u"$ 1.50", u"$-1.50"},
        {3, u"1.50 $", u"$1.50-"},    {4, u"1.50 $", u"(1.50$)"},   {5, u"1.50 $", u"-1.50$"},
        {6, u"1.50 $", u"1.50-$"},    {7, u"1.50 $", u"1.50$-"},    {8, u"1.50 $", u"-1.50 $"},
        {9, u"1.50 $", u"-$ 1.50"},   {10, u"1.50 $", u"1.50 $-"},  {11, u"1.50 $", u"$ 1.50-"},
        {12, u"1.50 $", u"$ -1.50"},  {13, u"1.50 $", u"1.50- $"},  {14, u"1.50 $", u"($ 1.50)"},
        {15, u"1.50 $", u"(1.50 $)"}, {16, u"1.50 $", u"(1.50 $)"}, {255, u"1.50 $", u"(1.50 $)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // One number drives both fields, so each row tests a positive and a negative layout at
        // once. Row 4 is beyond the last positive layout and repeats that of 3, while its negative
        // layout is still one of its own.
        TFormatSettings fs = Dollars(c.format);
        fs.CurrencyFormat = c.format;
        EXPECT_EQ(MoneyText(1.5L, fs), c.positive);
        EXPECT_EQ(MoneyText(-1.5L, fs), c.negative);
    }
}

TEST(MoneyText, ManyDecimalsAndHugeValues) {
    struct Case {
        long double value;
        std::uint8_t decimals;
        const char16_t* text;
    };

    // The last two rows straddle the switch to the exponent form. 999999999999999999.5 rounds to
    // 10^18 at 18 digits and gives 1E18; with .4 it stays below and is written as money.
    const Case cases[] = {
        // Above 18 decimals it rounds at 18 and writes 18.
        {0.05L, 19, u"$0.050000000000000000"},
        {1.0L / 3.0L, 19, u"$0.333333333333333333"},
        {0.0123456789012345678901L, 20, u"$0.012345678901234568"},
        {1.5L, 255, u"$1.500000000000000000"},
        // Above 10^18 the general text with 18 digits; the exponent gets at least
        // CurrencyDecimals digits while those are 4 or fewer.
        {1e20L, 0, u"1E20"},
        {1e20L, 1, u"1E20"},
        {1e20L, 3, u"1E020"},
        {-1e20L, 4, u"-1E0020"},
        {1e20L, 5, u"1E20"},
        {1.5e300L, 4, u"1.5E0300"},
        {1.5e3000L, 4, u"1.5E3000"},
        {1e19L, 2, u"1E19"},
        {999999999999999999.5L, 0, u"1E18"},
        {999999999999999999.4L, 0, u"$999,999,999,999,999,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.text));
        TFormatSettings fs = Dollars(1);
        fs.CurrencyDecimals = c.decimals;
        EXPECT_EQ(MoneyText(c.value, fs), c.text);
    }
}

// The limits of the format: every finite value gives a text, exact to the last digit.
TEST(RealText, ExtremeValues) {
    const long double max = std::numeric_limits<long double>::max();
    const long double min_normal = std::numeric_limits<long double>::min();
    const long double min_subnormal = std::numeric_limits<long double>::denorm_min();

    struct Case {
        long double value;
        const char16_t* general;
        const char16_t* fixed2;
    };

    // The general text shows 15 digits and the fixed text falls back to 18, so the same maximum
    // ends in 723 in one column and in 723177 in the other. Tiny values vanish at two decimals,
    // and the negative one loses its minus sign.
    const Case cases[] = {
        {max, u"1.18973149535723E4932", u"1.18973149535723177E4932"},
        {-max, u"-1.18973149535723E4932", u"-1.18973149535723177E4932"},
        {min_normal, u"3.36210314311209E-4932", u"0.00"},
        {min_subnormal, u"3.64519953188247E-4951", u"0.00"},
        {-min_subnormal, u"-3.64519953188247E-4951", u"0.00"},
        {static_cast<long double>(DBL_MAX), u"1.79769313486232E308", u"1.79769313486231571E308"},
        {static_cast<long double>(DBL_TRUE_MIN), u"4.94065645841247E-324", u"0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.general));
        EXPECT_EQ(GeneralText(c.value, PointSettings()), c.general);
        EXPECT_EQ(FixedText(c.value, 2, PointSettings()), c.fixed2);
    }
    // Money follows the fixed text at both ends: the exponent form without a symbol for the
    // maximum, a plain zero without parentheses for the smallest negative value.
    EXPECT_EQ(MoneyText(max, Dollars(1)), u"1.18973149535723177E4932");
    EXPECT_EQ(MoneyText(-min_subnormal, Dollars(0)), u"$0.00");
}

// Values built from their bits: the FPU's odd encodings must give a text, never a crash.
TEST(RealText, OddEncodings) {
    struct Case {
        long double value;
        const char16_t* general;
    };

    // The first row has the same value as the smallest normal number, so it must give the same
    // text as min_normal in ExtremeValues.
    const Case cases[] = {
        // Pseudo-denormal: exponent field 0 with the integer bit set; worth 2^-16382.
        {MakeReal(false, 0, 1ULL << 63), u"3.36210314311209E-4932"},
        // Unnormal: a non-zero exponent without the integer bit; the FPU refuses it.
        {MakeReal(false, 100, 1ULL << 62), u"NAN"},
        // Pseudo-infinity and pseudo-NaN.
        {MakeReal(true, 0x7FFF, 0), u"-INF"},
        {MakeReal(false, 0x7FFF, 1), u"NAN"},
        // Signalling NaN.
        {MakeReal(false, 0x7FFF, (1ULL << 63) | 1), u"NAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.general));
        EXPECT_EQ(GeneralText(c.value, PointSettings()), c.general);
    }
}

// The text conversions never raise a fault flag, not even for a signalling NaN.
TEST(RealText, RaisesNoFaultFlag) {
    const long double values[] = {
        std::numeric_limits<long double>::max(),
        std::numeric_limits<long double>::denorm_min(),
        std::numeric_limits<long double>::signaling_NaN(),
        std::numeric_limits<long double>::infinity(),
        1e-4000L,
        1.0L / 3.0L,
    };
    for (const long double v : values) {
        // Fault flags are sticky. Without clearing them, one raised by an earlier value or test
        // would be blamed on this one.
        std::feclearexcept(FE_ALL_EXCEPT);
        const std::u16string texts = GeneralText(v, PointSettings())
                                     + FixedText(v, 2, PointSettings()) + MoneyText(v, Dollars(0));
        SCOPED_TRACE(TraceText(texts));
        // Only invalid, division by zero and overflow count as faults here. Inexact and underflow
        // are not checked, as rounding to digits may well set them.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The text follows the settings, never the C library's LC_NUMERIC.
TEST(RealText, IgnoresProcessLocale) {
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // returned.
    const std::string old_locale = std::setlocale(LC_NUMERIC, nullptr);
    // German by its POSIX name, or by the Windows C runtime's own.
    const char* set = nullptr;
    // The second name is tried only when the first was refused; setlocale returns null then and
    // leaves the locale as it was.
    for (const char* german : {"de_DE.UTF-8", "German_Germany.1252"}) {
        if (set == nullptr) {
            set = std::setlocale(LC_NUMERIC, german);
        }
    }
    // A stop here needs no clean-up: both calls failed, so the old locale still holds.
    ASSERT_NE(set, nullptr) << "the de_DE.UTF-8 locale is needed (localedef -i de_DE -f UTF-8)";
    // The three texts are made while the decimal point of the C library is a comma, and compared
    // only after the old locale is back. A failed check therefore cannot leave German settings to
    // the tests that follow.
    const std::u16string fallback = GeneralText(1e-300L, PointSettings());  // C library digits
    const std::u16string fast = GeneralText(2.5L, PointSettings());
    const std::u16string money = MoneyText(-1.5e30L, Dollars(0));
    std::setlocale(LC_NUMERIC, old_locale.c_str());
    EXPECT_EQ(fallback, u"1E-300");
    EXPECT_EQ(fast, u"2.5");
    EXPECT_EQ(money, u"-1.5E30");
}

// The digits never follow a rounding mode other than nearest-even.
TEST(RealText, IgnoresRoundingMode) {
    const long double third = 1e-300L / 3.0L;  // C library digits: 3.33...3E-301
    // The reference digits are taken before the loop, while the rounding mode is still the
    // default.
    const detail::Digits18 expected_digits = detail::PrintfDigits18(third);
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(std::fesetround(mode), 0);
        const detail::Digits18 digits = detail::PrintfDigits18(third);
        // The negated value covers the other side: for a negative number upward and downward swap
        // their effect on the magnitude.
        const std::u16string general = GeneralText(-third, PointSettings());
        // The mode must be read before the next line resets it; it shows that the conversions hand
        // back the mode they found. The checks then run in nearest mode again.
        const int mode_after = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(digits, expected_digits);
        EXPECT_EQ(general, u"-3.33333333333333E-301");
        EXPECT_EQ(mode_after, mode);
    }
    // Checks the reference itself. Otherwise digits that were equally wrong in all modes would
    // pass.
    EXPECT_EQ(expected_digits.digits, 333333333333333333ULL);
}

// ---- The two exact digit conversions -------------------------------------------------

TEST(RealDigits, KnownValues) {
    // The digits stand behind the point: the value is 0.digits x 10^exponent. 2.5 is
    // 250000000000000000 with exponent 1, 0.5 has exponent 0 and 1e-5 has exponent -4.
    struct Case {
        long double value;
        std::uint64_t digits;
        int exponent;
    };

    // Two rows of each tie pair meet in one result: ...6785 goes down and ...6775 goes up, both to
    // ...678, since 8 is even. In the carry row nineteen nines round up to a 1 with zeros, and the
    // exponent grows from 19 to 20.
    const Case cases[] = {
        {2.5L, 250000000000000000ULL, 1},
        {1.0L, 100000000000000000ULL, 1},
        {0.5L, 500000000000000000ULL, 0},
        {static_cast<long double>(0.1), 100000000000000006ULL, 0},
        {static_cast<long double>(2.675), 267499999999999982ULL, 1},
        // Ties at the 19th digit go to even.
        {1234567890123456785.0L, 123456789012345678ULL, 19},
        {1234567890123456775.0L, 123456789012345678ULL, 19},
        {123456789012345678.5L, 123456789012345678ULL, 18},
        {123456789012345677.5L, 123456789012345678ULL, 18},
        // Just above a tie goes up.
        {1234567890123456785.0L + 1.0L, 123456789012345679ULL, 19},
        // A carry out of the first digit.
        {9999999999999999999.0L, 100000000000000000ULL, 20},
        {1e-5L, 100000000000000000ULL, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        const detail::RealParts parts = detail::SplitReal(c.value);
        const Digits18 expected{c.digits, c.exponent};
        EXPECT_EQ(detail::ExactDigits18(parts, c.value), expected);
        EXPECT_EQ(detail::PrintfDigits18(c.value), expected);
        const std::optional<Digits18> fast = detail::FastDigits18(parts.mantissa, parts.exponent2);
        // The fast path may decline a value by returning nothing, which is no error. When it
        // answers, it must give the same digits as the other two.
        if (fast) {
            EXPECT_EQ(*fast, expected);
        }
    }
}

// The examples of real_digits.h, read from the header.
TEST(RealDigits, CommentExamples) {
    using testing::HeaderExample;
    using testing::Value;
    // "digits, exponent e" or "nothing".
    const auto expected_digits = [](const HeaderExample& e) -> std::optional<Digits18> {
        if (e.result == "nothing") {
            return std::nullopt;
        }
        // These are EXPECT checks because the ASSERT macros return without a value and so do not
        // compile in a lambda that returns one.
        EXPECT_EQ(e.fields.size(), 2U);
        EXPECT_EQ(e.fields.back().rfind("exponent ", 0), 0U);
        // The prefix "exponent " has nine characters, hence substr(9): "250000000000000000,
        // exponent 1" yields the digits and the 1.
        return Digits18{static_cast<std::uint64_t>(Value(e.fields.front())),
                        static_cast<int>(Value(e.fields.back().substr(9)))};
    };
    // The number beside each check matches the count of arguments that the check reads: two for
    // FastDigits18, one for the others.
    testing::CheckHeaderExamples(
        "numtext/real_digits.h",
        {{"FastDigits18",
          {2,
           [&](const HeaderExample& e) {
               EXPECT_EQ(detail::FastDigits18(static_cast<std::uint64_t>(Value(e.args[0])),
                                              static_cast<int>(Value(e.args[1]))),
                         expected_digits(e));
           }}},
         {"PrintfDigits18",
          {1,
           [&](const HeaderExample& e) {
               const std::optional<Digits18> expected = expected_digits(e);
               ASSERT_TRUE(expected.has_value());
               EXPECT_EQ(detail::PrintfDigits18(Value(e.args[0])), *expected);
           }}},
         {"SplitReal", {1, [](const HeaderExample& e) {
                            const detail::RealParts parts = detail::SplitReal(Value(e.args[0]));
                            // Indexed by the value of parts.kind, so the names must keep the order
                            // of the RealKind enumerators.
                            const char* const kinds[] = {"kZero", "kFinite", "kInfinite", "kNaN"};
                            ASSERT_FALSE(e.fields.empty());
                            EXPECT_EQ(kinds[static_cast<int>(parts.kind)], e.fields[0]);
                            // An example mentions "negative" only when it applies. The flag starts
                            // as false, so a missing word is a claim as well, checked after the
                            // loop.
                            bool negative = false;
                            // Field 0 is the kind and has been compared already. The remaining
                            // fields may come in any order, and one that is left out, other than
                            // the sign, is not checked.
                            for (std::size_t i = 1; i < e.fields.size(); ++i) {
                                const std::string& field = e.fields[i];
                                if (field == "negative") {
                                    negative = true;
                                } else if (field.rfind("mantissa ", 0) == 0) {
                                    EXPECT_EQ(parts.mantissa,
                                              static_cast<std::uint64_t>(Value(field.substr(9))));
                                } else if (field.rfind("exponent2 ", 0) == 0) {
                                    EXPECT_EQ(parts.exponent2,
                                              static_cast<int>(Value(field.substr(10))));
                                } else {
                                    // A misspelt field fails instead of being skipped unnoticed.
                                    ADD_FAILURE() << "unknown field " << field;
                                }
                            }
                            EXPECT_EQ(parts.negative, negative);
                        }}}});
}

// Compares the fast path with the C library on one value; counts how often the fast path
// answered.
void ExpectSameDigits(long double value, int& fast_count) {
    const detail::RealParts parts = detail::SplitReal(value);
    // Zero, infinity and NaN have no digits to compare, so they return without being counted.
    if (parts.kind != detail::RealKind::kFinite) {
        return;
    }
    const std::optional<Digits18> fast = detail::FastDigits18(parts.mantissa, parts.exponent2);
    // No answer is allowed here. The callers check fast_count at the end, so a fast path that
    // declined nearly everything would still fail.
    if (!fast) {
        return;
    }
    ++fast_count;
    const Digits18 reference = detail::PrintfDigits18(value);
    if (*fast != reference) {
        // The cast to double may lose bits; mantissa and exponent2 identify the value exactly and
        // allow MakeReal to rebuild it.
        ADD_FAILURE() << "value " << static_cast<double>(value) << " mantissa " << parts.mantissa
                      << " exponent2 " << parts.exponent2 << ": fast " << fast->digits << "e"
                      << fast->exponent << ", C library " << reference.digits << "e"
                      << reference.exponent;
    }
}

TEST(RealDigits, FastPathAgreesOnRandomBits) {
    std::mt19937_64 random(20240611);
    constexpr int kCount = 200000;
    int fast_count = 0;
    for (int i = 0; i < kCount; ++i) {
        // Setting the top bit makes the explicit integer bit 1, without which a non-zero exponent
        // would form an invalid encoding.
        const std::uint64_t mantissa = random() | (1ULL << 63);
        // Mostly exponents where the fast path works, some anywhere.
        const int biased = i % 8 == 0 ? static_cast<int>(random() % 0x7FFF)
                                      : 16383 + static_cast<int>(random() % 400) - 200;
        // The remainder by 0x7FFF never reaches 0x7FFF itself, so no infinity or NaN arises. The
        // other exponents run from 16183 to 16582, that is, values from 2^-200 to just below
        // 2^200.
        ExpectSameDigits(MakeReal(false, biased, mantissa), fast_count);
        // Short mantissas, as doubles and small decimals give.
        const int keep = 1 + static_cast<int>(random() % 64);
        // The two shifts clear the low bits and leave the top keep bits: keep = 3 shifts by 61 and
        // leaves three. As keep is at least 1, the shift stays below 64, where it would be
        // undefined. The integer bit always survives.
        ExpectSameDigits(MakeReal(false, biased, mantissa >> (64 - keep) << (64 - keep)),
                         fast_count);
    }
    // The loop compares 400000 values, so the fast path must answer more than a quarter of them.
    EXPECT_GT(fast_count, kCount / 2);
}

TEST(RealDigits, FastPathAgreesOnDoubles) {
    std::mt19937_64 random(7);
    constexpr int kCount = 100000;
    int fast_count = 0;
    for (int i = 0; i < kCount; ++i) {
        // Powers from 10^-30 to 10^29. The remainder is unsigned and becomes a double before the
        // subtraction; otherwise a small one would wrap around.
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 60) - 30.0);
        const double value =
            magnitude * std::ldexp(static_cast<double>(random() >> 11), -53);  // [0, 10^k)
        // Dropping 11 of the 64 random bits leaves 53, which a double holds exactly, so the
        // fraction below 1 is not rounded up to 1.
        ExpectSameDigits(static_cast<long double>(value), fast_count);
        // Typical money amounts: cents.
        const double cents = static_cast<double>(random() % 100000000000ULL) / 100.0;
        // The amounts run from 0.00 to 999999999.99. Most are not exact in binary, so their digits
        // lie close to a short decimal without being one.
        ExpectSameDigits(static_cast<long double>(cents), fast_count);
    }
    // Two values per round make 200000, of which more than half must take the fast path.
    EXPECT_GT(fast_count, kCount);
}

// Values whose exact decimal form has a 5 right after the 18th digit (true ties), and
// their neighbours one unit in the last place away.
TEST(RealDigits, FastPathAgreesNearTies) {
    std::mt19937_64 random(99);
    constexpr int kCount = 50000;
    int fast_count = 0;
    int ties = 0;
    for (int i = 0; i < kCount; ++i) {
        // a / 2^j with a odd: the exact decimal form is a x 5^j / 10^j, ending in 5.
        const int j = 1 + static_cast<int>(random() % 27);
        // For a = 3 and j = 26 the product 3 x 5^26 is 4470348358154296875: nineteen digits with
        // the 5 last, so cutting to 18 is an exact tie.
        unsigned __int128 pow5 = 1;
        for (int t = 0; t < j; ++t) {
            pow5 *= 5;
        }
        // Choose a so that a x 5^j has exactly 19 digits.
        const unsigned __int128 low = 1000000000000000000ULL / pow5 + 1;
        const unsigned __int128 high = 10000000000000000000ULL / pow5;
        // For j = 27 both bounds are 1 and the range is empty. Without this test span would be 0
        // and the remainder below would divide by zero.
        if (high <= low) {
            continue;
        }
        const auto span = static_cast<std::uint64_t>(high - low);
        // The low bit makes a odd. An even a would bring a factor 2 into the product, which would
        // then end in 0 and be no tie.
        const std::uint64_t a = (static_cast<std::uint64_t>(low) + random() % span) | 1;
        if (a * pow5 >= 10000000000000000000ULL) {
            continue;
        }
        // Moves the highest set bit of a to bit 63, where the format keeps its integer bit. a is
        // odd and so never zero.
        const int shift = std::countl_zero(a);
        const std::uint64_t mantissa = a << shift;
        // The exponent undoes the shift and divides by 2^j. With a = 3 and j = 26 the shift is 62
        // and biased is 16358: 1.5 x 2^-25, which is 3 / 2^26.
        const int biased = 16383 + 63 - shift - j;
        const long double tie = MakeReal(false, biased, mantissa);
        ++ties;
        ExpectSameDigits(tie, fast_count);
        // A tie goes to the even digit, but its lower neighbour must go down and its upper one up.
        // A fast path that mistook a near tie for a true one would fail on one of them.
        ExpectSameDigits(std::nextafter(tie, 0.0L), fast_count);
        ExpectSameDigits(std::nextafter(tie, 1e30L), fast_count);
        // Scaled by powers of two the tie is gone, but the digits are still near one.
        ExpectSameDigits(MakeReal(false, biased + 1 + static_cast<int>(random() % 60), mantissa),
                         fast_count);
    }
    EXPECT_GT(ties, kCount / 2);
    // Each tie leads to four comparisons, so on average more than three of the four must be
    // answered by the fast path.
    EXPECT_GT(fast_count, 3 * ties);
}

// A second, string-based reading of the rounding rules, from the C library's 18 digits:
// cut to min(limit, E + decimals) digits, half away from zero, trailing zeros dropped.
struct OracleDecimal {
    bool negative = false;
    std::string digits;  // empty: zero
    // Counts as in Digits18: the value is 0.digits x 10^exponent, so 2.5 has the digits 25 and
    // exponent 1.
    int exponent = 0;
};

OracleDecimal OracleRound(long double value, int limit, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);  // the tests run in the C locale
    OracleDecimal d;
    d.negative = buffer[0] == '-';
    const char* p = buffer + (d.negative ? 1 : 0);
    // The text has a fixed shape: one digit, the point, 17 digits, then e and the exponent. For
    // 2.5 that is 2.50000000000000000e+00, so the exponent's sign stands at p + 20. The added 1
    // moves the point in front of the first digit.
    d.digits = std::string(1, p[0]) + std::string(p + 2, 17);
    d.exponent = std::atoi(p + 20) + 1;
    // Returns a fresh zero, which also drops the minus sign of -0.0.
    if (d.digits == std::string(18, '0')) {
        return {};
    }
    // n is the number of digits to keep: 1234.5 with two decimals has exponent 4 and keeps 6. For
    // 0.0004 with two decimals n is -1; even the first digit lies beyond the deciding one, so the
    // result is zero. At n = 0 the first digit decides: 0.05 with one decimal still becomes 0.1.
    const int n = std::min(limit, d.exponent + decimals);
    if (n < 0) {
        return {};
    }
    if (n < 18) {
        // The first dropped digit alone decides, which rounds halves away from zero. It must be
        // read before resize removes it.
        const bool up = d.digits[static_cast<std::size_t>(n)] >= '5';
        d.digits.resize(static_cast<std::size_t>(n));
        int i = n - 1;
        // Carries through trailing nines. 9.995 with two decimals keeps 999 and rounds up: all
        // three become 0, i ends at -1, and the result is 1 with exponent 2, which is 10.
        for (; up && i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i) {
            d.digits[static_cast<std::size_t>(i)] = '0';
        }
        if (up && i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else if (up) {
            d.digits = "1";
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    // Nothing was left after the cut. Returning a new object clears sign and exponent, so -0.004
    // with two decimals gives 0.00 and not -0.00.
    if (d.digits.empty()) {
        return {};
    }
    return d;
}

std::u16string Widen(const std::string& s) {
    // Copies character by character, which is correct for the ASCII texts built here but not for
    // UTF-8 in general.
    return std::u16string(s.begin(), s.end());
}

// Fixed text for values below 10^18 after rounding; nothing above.
std::optional<std::u16string> OracleFixed(long double value, int decimals) {
    const OracleDecimal d = OracleRound(value, 18, decimals);
    // Tested after rounding, as a value just below 10^18 may be carried up to it. The fixed text
    // has the exponent form there, which this function does not model.
    if (d.exponent > 18) {
        return std::nullopt;
    }
    std::string text = d.negative && !d.digits.empty() ? "-" : "";
    std::string all = d.digits;
    if (d.exponent > 0) {
        // Dropped trailing zeros return here: 100 has the digit 1 with exponent 3 and is padded to
        // 100. For 1234.5 the whole part takes 1234 and leaves 5 for the fraction.
        all.resize(std::max(all.size(), static_cast<std::size_t>(d.exponent)), '0');
        text += all.substr(0, static_cast<std::size_t>(d.exponent));
        all.erase(0, static_cast<std::size_t>(d.exponent));
    } else {
        text += "0";
        // Zeros between the point and the first digit: 0.00123 has exponent -2, so 123 becomes
        // 00123.
        all.insert(0, static_cast<std::size_t>(-d.exponent), '0');
    }
    if (decimals > 0) {
        // Only pads: the rounding has already limited the fraction to decimals places. With two
        // decimals, 5 becomes 50.
        all.resize(static_cast<std::size_t>(decimals), '0');
        text += "." + all;
    }
    return Widen(text);
}

std::u16string OracleGeneral(long double value) {
    // The huge number of decimals makes the limit of 15 digits win for every exponent a long
    // double can have.
    const OracleDecimal d = OracleRound(value, 15, 100000);
    if (d.digits.empty()) {
        return u"0";
    }
    std::string text = d.negative ? "-" : "";
    const int e = d.exponent;
    const auto count = static_cast<int>(d.digits.size());
    // The bounds match the table of general texts: 0.0001 has exponent -3 and stays plain, 0.00001
    // has -4; 10^15 has 16 and takes the exponent form.
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            // There may be fewer digits than whole places, so the cut stops at count and resize
            // fills up with zeros.
            std::string whole = d.digits.substr(0, static_cast<std::size_t>(std::min(e, count)));
            whole.resize(static_cast<std::size_t>(e), '0');
            text += whole;
            if (count > e) {
                text += "." + d.digits.substr(static_cast<std::size_t>(e));
            }
        } else {
            text += "0." + std::string(static_cast<std::size_t>(-e), '0') + d.digits;
        }
    } else {
        text += d.digits.substr(0, 1);
        if (count > 1) {
            text += "." + d.digits.substr(1);
        }
        // One digit stands before the point in this form, so the exponent is one less than e: 1E-5
        // for e = -4.
        text += "E" + std::to_string(e - 1);
    }
    return Widen(text);
}

TEST(RealText, AgreesWithStringRounding) {
    std::mt19937_64 random(4242);
    constexpr int kCount = 30000;
    int fixed_compared = 0;
    for (int i = 0; i < kCount; ++i) {
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 50) - 25.0);
        long double value =
            static_cast<long double>(magnitude * std::ldexp(static_cast<double>(random()), -64));
        if (i % 2 == 0) {
            value /= 3.0L;  // a full 64-bit significand
        }
        if (i % 3 == 0) {
            value = -value;
        }
        // Replaces the value made above, sign included, so these are zero or positive and below
        // 10^7.
        if (i % 5 == 0) {
            // Halves of the last written place: ties for every cut.
            value = static_cast<long double>(static_cast<std::int64_t>(random() % 2000000) * 5)
                    / std::pow(10.0L, static_cast<long double>(random() % 8));
        }
        const int decimals = static_cast<int>(random() % 19);
        SCOPED_TRACE(::testing::Message() << static_cast<double>(value) << " with " << decimals);
        EXPECT_EQ(GeneralText(value, PointSettings()), OracleGeneral(value));
        // Values without a fixed form are skipped; fixed_compared then shows that more than half
        // of the rounds were really compared.
        if (const std::optional<std::u16string> fixed = OracleFixed(value, decimals)) {
            ++fixed_compared;
            EXPECT_EQ(FixedText(value, decimals, PointSettings()), *fixed);
        }
    }
    EXPECT_GT(fixed_compared, kCount / 2);
}

// The comment examples of real_text.h, read from the header; the settings are the
// last argument.
TEST(RealText, CommentExamples) {
    using testing::HeaderExample;
    using testing::Units;
    using testing::Value;
    const auto settings = [](const HeaderExample& e) {
        const std::optional<TFormatSettings> fs = testing::SettingsNamed(e.args.back());
        EXPECT_TRUE(fs.has_value()) << e.args.back();
        // An unknown name has already been reported by the check above; default settings then take
        // its place so that an empty optional is never dereferenced.
        return fs.value_or(TFormatSettings{});
    };
    testing::CheckHeaderExamples(
        "numtext/real_text.h",
        {{"IntText",
          {1,
           [](const HeaderExample& e) {
               EXPECT_EQ(IntText(static_cast<std::int32_t>(Value(e.args[0]))), Units(e.result));
           }}},
         {"GeneralText",
          {2,
           [&](const HeaderExample& e) {
               EXPECT_EQ(GeneralText(Value(e.args[0]), settings(e)), Units(e.result));
           }}},
         {"FixedText",
          {3,
           [&](const HeaderExample& e) {
               EXPECT_EQ(
                   FixedText(Value(e.args[0]), static_cast<int>(Value(e.args[1])), settings(e)),
                   Units(e.result));
           }}},
         {"MoneyText", {2, [&](const HeaderExample& e) {
                            EXPECT_EQ(MoneyText(Value(e.args[0]), settings(e)), Units(e.result));
                        }}}});
}

}  // namespace
}  // namespace korveline::numtext
