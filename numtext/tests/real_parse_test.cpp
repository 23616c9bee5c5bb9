/*
 * Checks ParseReal, which reads UTF-16 text into an optional double, to the last bit. The rule
 * tables, random texts, a data file and round trips are written with `.` and `,`, changed by
 * Localize to the separators of the settings under test, and run once for each of four settings.
 * Random texts are judged by ReferenceParse, a slow second reading of the same rules. The
 * remaining tests use fixed settings for odd separators, cut-off texts, very long texts, the
 * hardest rounding case, the floating-point flags and the examples in the headers.
 */
#include "numtext/real_parse.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/format_settings.h"
#include "numtext/int_parse.h"
#include "numtext/utf.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using namespace std::literals;

// Sets just the two separators; the other fields keep the defaults of TFormatSettings.
TFormatSettings Separators(char16_t decimal, char16_t thousands) {
    TFormatSettings fs;
    fs.DecimalSeparator = decimal;
    fs.ThousandSeparator = thousands;
    return fs;
}

const TFormatSettings kPoint = testing::PointSettings();
const TFormatSettings kComma = testing::CommaSettings();
const TFormatSettings kOdd = testing::OddSettings();
const TFormatSettings kNarrowSpace = Separators(u',', u'\u202F');

// The == operator treats -0.0 and 0.0 as equal, but their bits differ in the sign, so results are
// compared in this form.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Compares to the last bit, the sign of zero included.
void ExpectSame(const std::optional<double>& actual, const std::optional<double>& expected) {
    // This ASSERT leaves only the helper, not the calling test, so later cases still run; it also
    // keeps an empty optional from being dereferenced below.
    ASSERT_EQ(actual.has_value(), expected.has_value())
        << "actual " << (actual ? std::to_string(*actual) : "nothing");
    if (expected) {
        EXPECT_EQ(Bits(*actual), Bits(*expected)) << *actual << " vs " << *expected;
    }
}

// In these texts '.' stands for the decimal separator and ',' for the thousands
// separator of the settings they run under.
std::u16string Localize(std::u16string_view text, const TFormatSettings& fs) {
    std::u16string out(text);
    // Both separators are replaced in one pass over the characters. With two passes under settings
    // that swap them, a `.` turned into `,` by the first would be turned back by the second.
    for (char16_t& c : out) {
        if (c == u'.') {
            c = fs.DecimalSeparator;
        } else if (c == u',') {
            c = fs.ThousandSeparator;
        }
    }
    return out;
}

struct RealCase {
    std::u16string_view text;
    std::optional<double> expected;
};

// The largest magnitude accepted. It lies below DBL_MAX, about 1.797E308, so 1.75E308 is rejected
// although a double could hold it.
constexpr double kMaxAccepted = 1.7E308;

// The rules' own examples, with '.' and ',' as above.
constexpr RealCase kRuleExamples[] = {
    {u"2.5", 2.5},
    {u"   2.5   ", 2.5},
    {u"2,5", std::nullopt},
    {u"1,000", std::nullopt},
    {u".5", 0.5},
    {u"5.", 5.0},
    {u".", 0.0},
    {u"-.5E1", -5.0},
    {u"1e3", 1000.0},
    {u"1E+3", 1000.0},
    {u"1E003", 1000.0},
    {u"1e", 1.0},
    {u"1E+", 1.0},
    {u"1e-", 1.0},
    {u"E5", std::nullopt},
    {u"+", std::nullopt},
    {u"-", std::nullopt},
    {u"", std::nullopt},
    {u"    ", std::nullopt},
    {u"1.7E308", kMaxAccepted},
    {u"1.75E308", std::nullopt},
    {u"1E-400", 0.0},
    {u"1E5000", std::nullopt},
    {u"INF", std::nullopt},
    {u"NAN", std::nullopt},
    {u"12\0 x,.E"sv, 12.0},
};

// Further consequences of the rules.
constexpr RealCase kRuleDetails[] = {
    {u"-0", -0.0},
    {u"-.", -0.0},
    {u"+.", 0.0},
    {u"-0E-400", -0.0},
    {u"-1E-400", -0.0},
    {u"- 5", std::nullopt},
    {u"+-5", std::nullopt},
    {u"--5", std::nullopt},
    {u"1 2", std::nullopt},
    {u"5 .", std::nullopt},
    {u"1..5", std::nullopt},
    {u"1.5.", std::nullopt},
    {u"1e5.", std::nullopt},
    {u"1E3E3", std::nullopt},
    {u"1e+-3", std::nullopt},
    {u"1e 3", std::nullopt},
    {u"1e3 ", 1000.0},
    {u"e", std::nullopt},
    {u".e", 0.0},
    {u"0x10", std::nullopt},
    {u"$10", std::nullopt},
    {u"1_000", std::nullopt},
    {u"Infinity", std::nullopt},
    {u"1E0000000000000000000000000003", 1000.0},
    {u"1E499", std::nullopt},
    {u"1E500", std::nullopt},
    {u"0E499", 0.0},
    {u"0E500", 0.0},
    {u"0E5000", std::nullopt},  // reading stops at 500, a digit is left
    {u"1E5009", std::nullopt},
    {u"1E-500", 0.0},
    {u"1E-4999", 0.0},  // 4999 is read: the magnitude was 499 before its last digit
    {u"1E-5000", std::nullopt},
    {u"17E307", kMaxAccepted},
    {u"0.17E309", kMaxAccepted},
    {u"-1.7E+308", -kMaxAccepted},
    {u"1.70000000000000000000E308", kMaxAccepted},
    {u"1.70000000000000000001E308", std::nullopt},
    {u"1.6999999999999999999999E308", 1.6999999999999999999999E308},
    {u"1.8E308", std::nullopt},
    {u"2E308", std::nullopt},
    {u"1.797693134862315E308", std::nullopt},
    {u"2.4703282292062327E-324", 0.0},  // exactly half the smallest subnormal: ties to even
    {u"2.4703282292062328E-324", std::numeric_limits<double>::denorm_min()},
    {u"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
    {u"2.2250738585072011E-308", 2.2250738585072011E-308},
    {u"9007199254740993", 9007199254740992.0},  // halfway: ties to even
    {u"9007199254740995", 9007199254740996.0},
    {u"123456789012345678901234567890", 123456789012345678901234567890.0},
    {u"0.1", 0.1},
    {u"1e23", 1e23},
    {u"-1234.56", -1234.56},
    {u"000000.000000", 0.0},
};

// Where the reading changes method: 19 digits in all, 2^53, powers of ten up to 22.
constexpr RealCase kMethodBoundaries[] = {
    {u"9007199254740992", 9007199254740992.0},
    {u"9007199254740992e22", 9007199254740992e22},
    {u"9007199254740993e22", 9007199254740993e22},
    {u"9007199254740992e-22", 9007199254740992e-22},
    {u"-9007199254740993e-22", -9007199254740993e-22},
    {u"1e-22", 1e-22},
    {u"1e-23", 1e-23},
    {u"7e22", 7e22},
    {u"7e23", 7e23},
    {u"7.e23", 7e23},
    {u"70e22", 7e23},
    {u"0.7e24", 7e23},
    {u"1234567890123456789", 1234567890123456789.0},
    {u"12345678901234567891", 12345678901234567891.0},
    {u"123456789.0123456789", 123456789.0123456789},
    {u"18446744073709551617", 18446744073709551617.0},  // 2^64 + 1
    {u"1844674407370955.1617", 1844674407370955.1617},
    {u"0000000000000000001", 1.0},
    {u"00000000000000000001", 1.0},
    {u"000000000000000000000000000005e-1", 0.5},
    {u"0.0000000000000000001", 1e-19},
    {u".00000000000000000001", 1e-20},
    {u"5000000000000000000000", 5e21},
    {u"50000000000000000000000", 5e22},
    {u"500000000000000000000000", 5e23},
    {u"1.000000000000000000000", 1.0},
    {u"-0000000000000000000000", -0.0},
    {u"-0.000000000000000000000E-5", -0.0},
    {u"-0.0e999", -0.0},
    {u"-0.0e-9999", std::nullopt},  // reading stops at 999, a digit is left
};

// Each case, its text localized, parsed under `fs`.
void ExpectCases(std::span<const RealCase> cases, const TFormatSettings& fs) {
    for (const RealCase& c : cases) {
        const std::u16string text = Localize(c.text, fs);
        // The leading :: is needed here: korveline::numtext::testing is visible in this file and
        // would hide GoogleTest's namespace.
        SCOPED_TRACE(::testing::PrintToString(text));
        ExpectSame(ParseReal(text, fs), c.expected);
    }
}

// Each TEST_P below runs once per set of separators, which GetParam returns.
class RealParseUnder : public ::testing::TestWithParam<TFormatSettings> {};

// A number needs a digit or a separator before the exponent: `.` alone is 0, `E5` is nothing. An
// exponent letter without digits counts as exponent 0, so `1e+` is 1.
TEST_P(RealParseUnder, RuleExamples) {
    ExpectCases(kRuleExamples, GetParam());
}

// Exponent digits are read while the magnitude is below 500, and a digit left over rejects the
// text: `0E5000` stops at 500 with a zero left, while `1E-4999` is at 499 before its last 9 and is
// read whole. The upper limit applies to the decimal text, not to the rounded double:
// 1.70000000000000000001E308 rounds to the accepted maximum and is still rejected.
TEST_P(RealParseUnder, RuleDetails) {
    ExpectCases(kRuleDetails, GetParam());
}

// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles, so a single multiplication
// or division of the two rounds just once; the rows step over each of these limits. The text for
// 2^64 + 1 would wrap to 1 if its twenty digits were gathered in 64 bits.
TEST_P(RealParseUnder, MethodBoundaries) {
    ExpectCases(kMethodBoundaries, GetParam());
}

// A plain reading of the rules, for the random texts below ('.' stands for the
// separator): the form by a regular expression, the value from std::from_chars on the
// same digits.
std::optional<double> ReferenceParse(std::string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    // Static, so that the expression is compiled once and not for each of the many random texts.
    // Groups: 1 sign, 2 integer digits, 3 separator with fraction, 4 fraction digits, 5 exponent
    // sign, 6 exponent digits.
    static const std::regex kNumber(R"re( *([+-]?)(\d*)(\.(\d*))?(?:[eE]([+-]?)(\d*))? *)re");
    std::match_results<std::string_view::const_iterator> m;
    // Every part of the pattern is optional, so a match alone proves little: `+`, `E5` and the
    // empty text match too, and are rejected for having neither an integer digit nor a separator.
    if (!std::regex_match(text.begin(), text.end(), m, kNumber)
        || (m.length(2) == 0 && !m[3].matched)) {
        return std::nullopt;
    }
    const std::string exponent_digits = m[6];
    std::size_t used = 0;
    int exponent = 0;
    // The test comes before each digit, so the magnitude can reach 4999 but no fifth significant
    // digit is read: 4, 49, 499, 4999.
    while (used < exponent_digits.size() && exponent < 500) {
        exponent = exponent * 10 + (exponent_digits[used++] - '0');
    }
    if (used < exponent_digits.size()) {
        return std::nullopt;
    }
    if (m[5] == "-") {
        exponent = -exponent;
    }
    const bool negative = m[1] == "-";
    std::string digits = m[2].str() + m[4].str();
    // The value is `digits` taken as an integer times 10^exp10. For `12.5e3` the digits are 125
    // and exp10 is 3 - 1 = 2.
    long long exp10 = exponent - m.length(4);
    // For digits that are all zeros the search gives npos, which min cuts to the size; the string
    // becomes empty and the signed zero below is returned.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Trailing zeros move into the exponent, so 1700 becomes 17 with exp10 raised by 2. The
    // comparison with "17" below depends on this: left in place, the zeros would make "1700" the
    // greater string.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exp10;
    }
    if (digits.empty()) {
        return negative ? -0.0 : 0.0;
    }
    // The power of ten of the first digit: `17E307` has two digits, giving 307 + 2 - 1 = 308. At
    // that scale, comparing strings compares the values, as both start at the same decimal place:
    // "169" is below "17" and "1701" above it.
    const long long scale = exp10 + static_cast<long long>(digits.size()) - 1;
    if (scale > 308 || (scale == 308 && digits > "17")) {
        return std::nullopt;
    }
    const std::string plain = digits + "e" + std::to_string(exp10);
    double value = 0.0;
    if (std::from_chars(plain.data(), plain.data() + plain.size(), value).ec != std::errc()) {
        value = 0.0;  // underflow: overflow was ruled out above
    }
    return negative ? -value : value;
}

// Mostly number-like texts with some damage: digit runs around 19 digits, many zeros,
// exponents near the 500 limit, NULs, blanks, separators and signs in odd places.
std::string RandomNumberText(std::mt19937_64& random) {
    // Gives 0 to n - 1. A plain remainder of the generator's output yields the same texts with
    // every standard library, which std::uniform_int_distribution does not promise.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Drawn once per text, so some texts have few zeros and others consist mostly of them.
    const int zero_percent = below(80);
    const auto digits = [&](int max) {
        std::string s(static_cast<std::size_t>(below(max + 1)), '0');
        for (char& c : s) {
            c = below(100) < zero_percent ? '0' : static_cast<char>('0' + below(10));
        }
        return s;
    };
    std::string text(static_cast<std::size_t>(below(4) == 0 ? below(3) : 0), ' ');
    if (below(3) == 0) {
        text += below(2) == 0 ? '-' : '+';
    }
    // One text in eight may have up to 24 digits here, enough to pass 19; the others have at most
    // 7. The length may be 0, which yields texts without an integer part.
    text += digits(below(8) == 0 ? 24 : 7);
    if (below(2) == 0) {
        text += '.';
        text += digits(below(8) == 0 ? 24 : 7);
    }
    if (below(4) == 0) {
        text += below(2) == 0 ? 'e' : 'E';
        if (below(2) == 0) {
            text += below(2) == 0 ? '-' : '+';
        }
        // One exponent in six may have up to 5 digits and so go past the point where reading
        // stops.
        text += digits(below(6) == 0 ? 5 : 2);
    }
    text.append(static_cast<std::size_t>(below(4) == 0 ? below(3) : 0), ' ');
    if (below(5) == 0) {
        // The `sv` suffix keeps the final NUL among the characters to choose from; without it the
        // view would end before the NUL.
        static constexpr std::string_view kDamage("0159 +-.,eEx\0"sv);
        const char c = kDamage[static_cast<std::size_t>(below(static_cast<int>(kDamage.size())))];
        // The position may be just past the last character. That is valid for insert, but there is
        // nothing there to replace or erase, so the other two cases test for it; this also covers
        // an empty text.
        const auto at = static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1));
        switch (below(3)) {
            case 0:
                text.insert(at, 1, c);
                break;
            case 1:
                if (at < text.size()) {
                    text[at] = c;
                }
                break;
            default:
                if (at < text.size()) {
                    text.erase(at, 1);
                }
                break;
        }
    }
    return text;
}

TEST_P(RealParseUnder, RandomTextsAgreeWithPlainReading) {
    // The fixed seed makes a failing text come back on every run.
    std::mt19937_64 random(20240612);
    int values = 0;
    int failures = 0;
    for (int i = 0; i < 50000; ++i) {
        const std::string text = RandomNumberText(random);
        // The reference reads the text before it is localized, with `.` as separator. A `,` put in
        // as damage fails its pattern, just as the thousands separator must fail in ParseReal.
        const std::optional<double> expected = ReferenceParse(text);
        const std::optional<double> parsed =
            ParseReal(Localize(FromUtf8(text), GetParam()), GetParam());
        values += expected.has_value() ? 1 : 0;
        const bool same = parsed.has_value() == expected.has_value()
                          && (!parsed || Bits(*parsed) == Bits(*expected));
        // Every mismatch is counted, but only the first ten are printed; the order of the two
        // operands makes sure that matches are not counted.
        if (!same && ++failures <= 10) {
            ADD_FAILURE() << ::testing::PrintToString(text) << " gives "
                          << (parsed ? std::to_string(*parsed) : "nothing");
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(values, 15000);  // the texts must reach the values, not only the rejections
}

// Every line holds a text and the bits of the double nearest to it. The sign of a zero
// result is left open by the file.
TEST_P(RealParseUnder, DecimalToDoubleFile) {
    // The macro must expand to a string literal, because it is joined to the file name at compile
    // time.
    std::ifstream file(KORVELINE_TESTDATA_DIR "/decimal-to-double.tsv");
    ASSERT_TRUE(file.is_open()) << "cannot open decimal-to-double.tsv";
    std::string line;
    int lines = 0;
    int failures = 0;
    while (std::getline(file, line)) {
        ++lines;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << "line " << lines;
        std::uint64_t bits = 0;
        // The bits must be written without a `0x` prefix: from_chars would read its 0, stop at the
        // `x` and still report success.
        const std::string_view hex = std::string_view(line).substr(tab + 1);
        ASSERT_EQ(std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16).ec, std::errc())
            << "line " << lines;
        const std::u16string text = Localize(FromUtf8(line.substr(0, tab)), GetParam());
        const std::optional<double> parsed = ParseReal(text, GetParam());
        // The shift drops the sign bit, so the bits of both zeros count as zero, and == then
        // accepts a zero of either sign.
        const bool zero = (bits << 1) == 0;
        const bool same = parsed && (zero ? *parsed == 0.0 : Bits(*parsed) == bits);
        if (!same && ++failures <= 10) {
            ADD_FAILURE() << "line " << lines << ": " << line;
        }
    }
    // Pins the size of the file, so a shortened one cannot pass unnoticed; the number has to
    // change together with the file.
    EXPECT_EQ(lines, 19910);
    EXPECT_EQ(failures, 0);
}

// Shortest texts of random doubles read back as the same double.
TEST_P(RealParseUnder, ShortestTextRoundTrip) {
    std::mt19937_64 random(20240611);
    int failures = 0;
    for (int i = 0; i < 20000; ++i) {
        // Random bits spread the values over all exponents, subnormals included. They also yield
        // NaNs, infinities and values above the accepted limit, which ParseReal does not return
        // and which are skipped.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value) || std::fabs(value) > kMaxAccepted) {
            continue;
        }
        char buffer[64];
        // Alternates between a form that may use an exponent and one that writes out all the zeros
        // instead.
        const auto format = i % 2 == 0 ? std::chars_format::general : std::chars_format::fixed;
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, format).ptr;
        // When the text does not fit, to_chars returns the end of the buffer as its pointer, so
        // the error code need not be kept. A text that fills the buffer exactly is skipped as
        // well.
        if (end == buffer + sizeof buffer) {
            continue;  // fixed notation of a large or tiny value does not fit
        }
        const std::u16string text = Localize(FromUtf8(std::string_view(buffer, end)), GetParam());
        const std::optional<double> parsed = ParseReal(text, GetParam());
        if ((!parsed || Bits(*parsed) != Bits(value)) && ++failures <= 10) {
            ADD_FAILURE() << std::string_view(buffer, end);
        }
    }
    EXPECT_EQ(failures, 0);
}

std::string SettingsName(const ::testing::TestParamInfo<TFormatSettings>& param_info) {
    // Picked by the parameter's position, so the order must match the values in
    // INSTANTIATE_TEST_SUITE_P below, and a further set of settings needs a name here.
    static constexpr const char* kNames[] = {"Point", "Comma", "Odd", "NarrowSpace"};
    return kNames[param_info.index];
}

INSTANTIATE_TEST_SUITE_P(Separators, RealParseUnder,
                         ::testing::Values(kPoint, kComma, kOdd, kNarrowSpace), SettingsName);

struct SeparatorCase {
    char16_t decimal;
    std::u16string_view text;
    std::optional<double> expected;
};

// The separator is whatever the settings say, tested where the rules look for it.
TEST(RealParse, LiteralSeparators) {
    // The rows show which reading wins when a separator has another meaning. A sign in front comes
    // first, so with `+` the text `++5` is a sign and then .5. A digit stays a digit, so with `5`
    // the text `15` is 15. Leading blanks are skipped before a blank can separate. With `e`, the
    // first `e` separates and the second starts the exponent: `1e5e2` is 1.5 x 10^2. A NUL ends
    // the text even when it is the separator.
    static constexpr SeparatorCase kCases[] = {
        {u'?', u"1.5", std::nullopt},
        {u'?', u"1,5", std::nullopt},
        {u'?', u"1~000", std::nullopt},
        {u'.', u"2,5", std::nullopt},
        {u',', u"2.5", std::nullopt},
        {u'e', u"1e5", 1.5},
        {u'e', u"1e5e2", 150.0},
        {u'e', u"e", 0.0},
        {u'e', u"1E5", 100000.0},
        {u'+', u"1+5", 1.5},
        {u'+', u"+5", 5.0},
        {u'+', u"++5", 0.5},
        {u'+', u"1e+5", 100000.0},
        {u'-', u"--5", -0.5},
        {u'5', u"15", 15.0},
        {u'5', u"1.5", std::nullopt},
        {u' ', u"1 5", 1.5},
        {u' ', u" 5", 5.0},
        {u' ', u"1  ", 1.0},
        {u' ', u"- 5", std::nullopt},  // no blank after a sign, even as separator
        {u'\u202F', u"1\u202F5", 1.5},
        {u'\xD800',
         u"1\xD800"
         u"5",
         1.5},
        {u'\0', u"1", 1.0},
        {u'\0',
         u"1\0"
         u"5"sv,
         1.0},
        {u'\0',
         u"\0"
         u"5"sv,
         std::nullopt},
        {u'\0', u"", std::nullopt},
        {u'\0', u".5", std::nullopt},
    };
    for (const SeparatorCase& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)) + " with separator "
                     + ::testing::PrintToString(c.decimal));
        // With `~` as the thousands separator, the `.` and `,` in the rows have no meaning unless
        // the row names one as its decimal separator.
        ExpectSame(ParseReal(c.text, Separators(c.decimal, u'~')), c.expected);
    }
}

TEST(RealParse, OtherCharactersFail) {
    // Characters that resemble accepted ones: tabs, line ends and no-break spaces beside the
    // blank, full-width and Arabic-Indic digits beside the ASCII ones, and an `f` suffix.
    static constexpr std::u16string_view kTexts[] = {
        u"\t1",    u"1\t", u"\u00A01", u"1\u00A0", u"\uFF11",          u"1\xD800",
        u"\xDC00", u"1\n", u"\r1",     u"1f",      u"1.0\xD83D\xDE00", u"\u0661",
    };
    for (const std::u16string_view text : kTexts) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(text)));
        EXPECT_EQ(ParseReal(text, kPoint), std::nullopt);
    }
}

// Each text is the start of a longer one, copied to a block of exactly its size, so
// that a read past the end is both a wrong result and a fault under AddressSanitizer.
TEST(RealParse, ReadsOnlyTheText) {
    struct Case {
        std::u16string_view longer;
        std::size_t size;
        std::optional<double> expected;
    };

    // Several texts are cut inside an exponent: `1e` and `1e-` give 1, while reading one character
    // further would give 100000 or 0.00001.
    static constexpr Case kCases[] = {
        {u"12x", 2, 12.0}, {u"1e5", 2, 1.0},  {u"1.5", 2, 1.0}, {u"-1", 1, std::nullopt},
        {u"1 x", 2, 1.0},  {u"1e-5", 3, 1.0}, {u"5E1", 1, 5.0}, {u"1.5", 0, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.longer.substr(0, c.size))));
        const auto block = std::make_unique<char16_t[]>(c.size);
        std::copy_n(c.longer.data(), c.size, block.get());
        ExpectSame(ParseReal(std::u16string_view(block.get(), c.size), kPoint), c.expected);
    }
}

// Owns its text, unlike RealCase, because these texts are built at run time.
struct LongCase {
    const char* name;
    std::u16string text;
    std::optional<double> expected;
};

std::u16string Repeat(char16_t c, std::size_t count) {
    return std::u16string(count, c);
}

TEST(RealParse, LongTexts) {
    constexpr std::size_t kMegabyte = 1 << 20;
    const std::u16string kNines = Repeat(u'9', kMegabyte);
    // Some rows are decided by the last of a million characters: 9007199254740993 is halfway
    // between two doubles and goes down to the even one, but a single non-zero digit far behind it
    // tips it upwards. Others set a long digit run against the exponent: 300 fraction zeros and a
    // 1 stand for 10^-301, which E299 brings to 10^-2. The text with a megabyte of nines is below
    // the limit and so accepted, although it rounds to the limit itself.
    const LongCase kCases[] = {
        {"a megabyte of digits", Repeat(u'1', kMegabyte), std::nullopt},
        {"a megabyte of leading zeros", Repeat(u'0', kMegabyte) + u"25", 25.0},
        {"a megabyte of fraction ones", u"0." + Repeat(u'1', kMegabyte), 1.0 / 9.0},
        {"a megabyte of fraction zeros", u"." + Repeat(u'0', kMegabyte) + u"1", 0.0},
        {"300 fraction zeros, then an exponent", u"." + Repeat(u'0', 300) + u"1E299", 1e-2},
        {"the limit in full", u"17" + Repeat(u'0', 307), kMaxAccepted},
        {"the limit in full, plus one", u"17" + Repeat(u'0', 306) + u"1", std::nullopt},
        {"the limit in full, plus a fraction", u"17" + Repeat(u'0', 307) + u".0001", std::nullopt},
        {"halfway, then a far non-zero digit",
         u"9007199254740993." + Repeat(u'0', kMegabyte) + u"1", 9007199254740994.0},
        {"halfway, then only zeros", u"9007199254740993." + Repeat(u'0', kMegabyte),
         9007199254740992.0},
        {"just below halfway", u"9007199254740992." + kNines, 9007199254740992.0},
        {"a megabyte of nines below the limit", u"1.69" + kNines + u"E308", kMaxAccepted},
        {"just above the limit", u"1.7" + Repeat(u'0', kMegabyte) + u"1E308", std::nullopt},
        {"1000-digit exponent", u"1E" + Repeat(u'1', 1000), std::nullopt},
        {"1000 zeros before the exponent digit", u"1E-" + Repeat(u'0', 1000) + u"5", 1e-5},
        {"1000 zeros as the exponent", u"1E" + Repeat(u'0', 1000), 1.0},
        {"a megabyte of blanks", Repeat(u' ', kMegabyte) + u"7" + Repeat(u' ', kMegabyte), 7.0},
        {"a megabyte of NULs", u"7" + Repeat(u'\0', kMegabyte), 7.0},
        {"a megabyte after a NUL", u"7\0"s + Repeat(u'x', kMegabyte), 7.0},
        {"a megabyte of lone surrogates", u"7" + Repeat(u'\xDC00', kMegabyte), std::nullopt},
    };
    for (const LongCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectSame(ParseReal(c.text, kPoint), c.expected);
    }
}

// The decimal digits of m x 5^power, most significant first.
std::u16string DigitsOfTimesPowerOfFive(std::uint64_t m, int power) {
    // Kept in this order so that a carry moves forward and a new leading digit is simply appended.
    // For m = 3 and power = 2 the value goes 3, 15, 75. An m of 0 gives an empty text.
    std::vector<int> digits;  // least significant first
    for (; m != 0; m /= 10) {
        digits.push_back(static_cast<int>(m % 10));
    }
    for (int i = 0; i < power; ++i) {
        int carry = 0;
        for (int& d : digits) {
            // At most 9 * 5 + 4 = 49, so the carry stays at 4 or below and one more digit after
            // the loop is enough.
            const int product = d * 5 + carry;
            d = product % 10;
            carry = product / 10;
        }
        if (carry != 0) {
            digits.push_back(carry);
        }
    }
    std::u16string text;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        text.push_back(static_cast<char16_t>(u'0' + *d));
    }
    return text;
}

// Halfway points between subnormals have the longest decimal forms of all doubles: this
// one, (2^53 - 3) x 2^-1075, has 768 significant digits, and its last one decides.
TEST(RealParse, LongestHalfwayPoint) {
    // Since 2^-1075 equals 5^1075 x 10^-1075, the digits of (2^53 - 3) x 5^1075 followed by E-1075
    // write the halfway point exactly.
    const std::u16string halfway = DigitsOfTimesPowerOfFive((std::uint64_t{1} << 53) - 3, 1075);
    // The length also fixes the second form used below: moving the point in front of all 768
    // digits changes the exponent from -1075 to -307.
    ASSERT_EQ(halfway.size(), 768u);
    // A subnormal with the bits n is n x 2^-1074. The halfway point is (2^53 - 3) / 2 = 2^52 - 1.5
    // of these units, so its neighbours are 2^52 - 2 and 2^52 - 1.
    const double below = std::bit_cast<double>((std::uint64_t{1} << 52) - 2);  // even
    const double above = std::bit_cast<double>((std::uint64_t{1} << 52) - 1);
    std::u16string lower = halfway;
    // The number is an odd multiple of 5, so its last digit is 5 and becomes 4 without a borrow.
    lower.back() = static_cast<char16_t>(lower.back() - 1);
    // halfway x 10^-1075 = 0.halfway x 10^-307
    const LongCase kCases[] = {
        {"halfway, ties to even", halfway + u"E-1075", below},
        {"one unit in the last digit less", lower + u"E-1075", below},
        {"a digit more", u"0." + halfway + u"1E-307", above},
        {"a megabyte of zeros, then a digit",
         u"0." + halfway + std::u16string(1 << 20, u'0') + u"1E-307", above},
        {"a megabyte of zeros", u"0." + halfway + std::u16string(1 << 20, u'0') + u"E-307", below},
    };
    for (const LongCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectSame(ParseReal(c.text, kPoint), c.expected);
    }
}

// The parse suspends faults: no invalid operation, division by zero or overflow is
// left pending, whatever the text.
TEST(RealParse, RaisesNoFloatingPointFault) {
    static constexpr std::u16string_view kTexts[] = {
        u"1.7E308",
        u"1.75E308",
        u"1E5000",
        u"-1E499",
        u"1E-400",
        u"-0",
        u"4.9E-324",
        u"2.4703282292062327E-324",
        u"1e22",
        u"123456789e-22",
        u"9007199254740993",
        u"0.1",
        u"1.7976931348623157E308",
        u"INF",
        u"NAN",
        u"-.",
    };
    // Cleared once for the whole loop, so a flag raised by one text also shows up for those after
    // it; the first failing trace names the text that raised it.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const std::u16string_view text : kTexts) {
        ParseReal(text, kPoint);
        SCOPED_TRACE(::testing::PrintToString(std::u16string(text)));
        // Underflow and inexact are left out of the mask: texts such as `1E-400` and `0.1` have no
        // exact double, and these two conditions do not count as faults.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    }
}

// The examples in the headers' comments, read from the headers themselves so that
// they stay true.
TEST(CommentExamples, ParseHeaders) {
    using testing::HeaderExample;
    // Here `testing` means korveline::numtext::testing, which holds the example reader.
    testing::CheckHeaderExamples(
        "numtext/int_parse.h",
        {{"ParseInt", {1, [](const HeaderExample& e) {
                           std::optional<std::int32_t> expected;
                           if (e.result != "nothing") {
                               // Value is used for every number a header may write, so its result
                               // is narrowed to the type that ParseInt returns; "nothing" leaves
                               // the optional empty.
                               expected = static_cast<std::int32_t>(testing::Value(e.result));
                           }
                           EXPECT_EQ(ParseInt(testing::Units(e.args[0])), expected);
                       }}}});
    testing::CheckHeaderExamples(
        "numtext/real_parse.h",
        {{"ParseReal", {2, [](const HeaderExample& e) {
                            // The second argument of an example names its settings. An unknown
                            // name has to fail at the ASSERT below, because the optional is
                            // dereferenced after it.
                            const std::optional<TFormatSettings> fs =
                                testing::SettingsNamed(e.args[1]);
                            ASSERT_TRUE(fs.has_value());
                            std::optional<double> expected;
                            if (e.result != "nothing") {
                                expected = static_cast<double>(testing::Value(e.result));
                            }
                            ExpectSame(ParseReal(testing::Units(e.args[0]), *fs), expected);
                        }}}});
}

}  // namespace
}  // namespace korveline::numtext
