/*
 * Checks FormatText, which replaces the directives %d, %.0f, %.2f, %m and %% in a UTF-16 format
 * with its arguments, written by the given settings. Two tests use whole program lines, one covers
 * directives and plain text, and the last takes the header's examples, turns their text into typed
 * arguments and passes them on through FormatWith.
 */
#include "numtext/format_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/tests/trace_text.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using test_util::TraceText;
using testing::DeDeSettings;
using testing::EnUsSettings;

TEST(FormatText, PresentValueLine) {
    struct Case {
        long double rate;
        long double value;
        TFormatSettings fs;
        const char16_t* text;
    };

    // %m takes symbol, separators and layout from the settings. The last row shows that rounding
    // comes before the sign: -0.004 becomes 0,00 without a minus.
    const Case cases[] = {
        {5.0L, 10.0L, EnUsSettings(), u"at 5 % PV is $10.00"},
        {0.0L, -1234.5L, EnUsSettings(), u"at 0 % PV is -$1,234.50"},
        {30.0L, 1234567.891L, DeDeSettings(), u"at 30 % PV is 1.234.567,89 €"},
        {12.0L, -0.004L, DeDeSettings(), u"at 12 % PV is 0,00 €"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.text));
        EXPECT_EQ(FormatText(u"at %.0f %% PV is %m", {c.rate, c.value}, c.fs), c.text);
    }
}

TEST(FormatText, RateOfReturnLine) {
    struct Case {
        long double rate;
        std::int32_t iterations;
        TFormatSettings fs;
        const char16_t* text;
    };

    // %.2f also drops the minus of a value that rounds to zero, and writes 1e25 in exponent form
    // instead of with two decimals. The smallest 32-bit integer is written as a subtraction
    // because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {8.91089108910891L, 6, EnUsSettings(), u"Rate of return is 8.91 % after 6 iterations"},
        {-12.345L, 60, DeDeSettings(), u"Rate of return is -12,35 % after 60 iterations"},
        {-0.004L, 1, EnUsSettings(), u"Rate of return is 0.00 % after 1 iterations"},
        {1e25L, -2147483647 - 1, EnUsSettings(),
         u"Rate of return is 1E25 % after -2147483648 iterations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.text));
        EXPECT_EQ(FormatText(u"Rate of return is %.2f %% after %d iterations",
                             {c.rate, c.iterations}, c.fs),
                  c.text);
    }
}

TEST(FormatText, DirectivesAndPlainText) {
    struct Case {
        const char16_t* format;
        // An initializer_list does not own its elements; they stay alive here because the lists
        // are initialised in place within the named array.
        std::initializer_list<FormatArg> args;
        const char16_t* text;
    };

    // Halves round away from zero here: 2.5 gives 3, not the even 2. Unsupported directives such
    // as %.1f are copied and take no argument.
    const Case cases[] = {
        {u"", {}, u""},
        {u"Failed to converge", {}, u"Failed to converge"},
        {u"%%", {}, u"%"},
        {u"100%%%%", {}, u"100%%"},
        {u"%d%d", {std::int32_t{1}, std::int32_t{-2}}, u"1-2"},
        {u"%.0f|%.2f|%m", {2.5L, 2.5L, 2.5L}, u"3|2.50|$2.50"},
        // A per-cent sign that starts no directive is copied.
        {u"50% off", {}, u"50% off"},
        {u"%.1f %s %", {}, u"%.1f %s %"},
        {u"ä %d €", {std::int32_t{7}}, u"ä 7 €"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.format));
        EXPECT_EQ(FormatText(c.format, c.args, EnUsSettings()), c.text);
    }
}

// FormatText with the arguments of a list (up to three).
std::u16string FormatWith(std::u16string_view format, const std::vector<FormatArg>& args,
                          const TFormatSettings& fs) {
    // A braced list has its length fixed in the source, so a vector whose size is known only at
    // run time needs one call for each size.
    switch (args.size()) {
        case 0:
            return FormatText(format, {}, fs);
        case 1:
            return FormatText(format, {args[0]}, fs);
        case 2:
            return FormatText(format, {args[0], args[1]}, fs);
        case 3:
            return FormatText(format, {args[0], args[1], args[2]}, fs);
        // ADD_FAILURE does not return, so an empty text follows it.
        default:
            ADD_FAILURE() << "more arguments than FormatWith passes";
            return u"";
    }
}

// The comment example of format_text.h, read from the header: the arguments in braces
// are 32-bit integers or, written as floating literals, 80-bit reals.
TEST(FormatText, CommentExamples) {
    using testing::HeaderExample;
    testing::CheckHeaderExamples(
        "numtext/format_text.h",
        {{"FormatText",
          {3, [](const HeaderExample& e) {
               const std::optional<TFormatSettings> fs = testing::SettingsNamed(e.args[2]);
               ASSERT_TRUE(fs.has_value());
               const std::string& list = e.args[1];
               // The size is tested first, so front and back are never called on an empty string
               // and a lone brace is refused. "{}" passes and gives no arguments.
               ASSERT_TRUE(list.size() >= 2 && list.front() == '{' && list.back() == '}');
               std::vector<FormatArg> args;
               for (const std::string& arg : testing::SplitList(list.substr(1, list.size() - 2))) {
                   const std::optional<testing::ExampleNumber> number = testing::NumberOf(arg);
                   ASSERT_TRUE(number.has_value()) << arg;
                   // The way the literal is written decides, not its value: 2 is passed as an
                   // integer for %d, 2.0 as a real. Integer literals must fit 32 bits, since the
                   // cast is undefined outside that range.
                   if (number->kind == testing::ExampleNumber::Kind::kInteger) {
                       args.emplace_back(static_cast<std::int32_t>(number->value));
                   } else {
                       args.emplace_back(number->value);
                   }
               }
               EXPECT_EQ(FormatWith(testing::Units(e.args[0]), args, *fs),
                         testing::Units(e.result));
           }}}});
}

}  // namespace
}  // namespace korveline::numtext
