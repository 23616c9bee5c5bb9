/*
 * Checks ParseInt, which turns UTF-16 text into an optional 32-bit integer, against tables of
 * texts and expected values. CheckAll runs the tables that hold plain texts and names the failing
 * one through a trace. The last test runs its own loop, because it must copy each text to a block
 * of its own before parsing.
 */
#include "numtext/int_parse.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace korveline::numtext {
namespace {

using namespace std::literals;

// The text is a view, so it has to refer to storage that outlives the table, as string literals
// do.
struct IntCase {
    std::u16string_view text;
    std::optional<std::int32_t> expected;
};

void CheckAll(const IntCase* begin, const IntCase* end) {
    for (const IntCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c->text)));
        EXPECT_EQ(ParseInt(c->text), c->expected);
    }
}

// The rules' own examples, one row each.
TEST(IntParse, RuleExamples) {
    // Decimal text is limited by the signed range, hexadecimal text by 32 bits: `$FFFFFFFF` fills
    // all 32 and reads as -1, while `$100000000` needs 33 and gives nothing. The lowest value is
    // written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    static constexpr IntCase kCases[] = {
        {u"12", 12},
        {u"   12", 12},
        {u"12 ", std::nullopt},
        {u"\t12", std::nullopt},
        {u"+7", 7},
        {u"-0", 0},
        {u"007", 7},
        {u"$1F", 31},
        {u"x1F", 31},
        {u"X1f", 31},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"-$10", -16},
        {u"$FFFFFFFF", -1},
        {u"$100000000", std::nullopt},
        {u"2147483647", 2147483647},
        {u"2147483648", std::nullopt},
        {u"-2147483648", -2147483647 - 1},
        {u"", std::nullopt},
        {u"+", std::nullopt},
        {u"-", std::nullopt},
        {u"$", std::nullopt},
        {u"0x", std::nullopt},
        {u"1.0", std::nullopt},
        {u"1e3", std::nullopt},
        {u"1,000", std::nullopt},
    };
    CheckAll(std::begin(kCases), std::end(kCases));
}

TEST(IntParse, HexadecimalLimits) {
    // Negation works on the 32-bit pattern: for `-$80000000`, 2^32 - 2^31 is 2^31 again, which
    // reads as the lowest value, and for `-$FFFFFFFF` the difference is 1.
    static constexpr IntCase kCases[] = {
        {u"$0FFFFFFFF", -1},  // leading zeros are not significant
        {u"$00000000000000001", 1},
        {u"$7FFFFFFF", 2147483647},
        {u"$80000000", -2147483647 - 1},
        {u"-$80000000", -2147483647 - 1},  // negation modulo 2^32
        {u"-$FFFFFFFF", 1},
        {u"-0x1", -1},
        {u"+0X7fffffff", 2147483647},
        {u"$123456789", std::nullopt},
        {u"$10000000", 268435456},
        {u"$abcdef", 0xABCDEF},
        {u"$G", std::nullopt},
        {u"0x-1", std::nullopt},
        {u"$$1", std::nullopt},
        {u"0xx1", std::nullopt},
        {u"00x1", std::nullopt},
        {u"$ 1", std::nullopt},
        {u"$1 ", std::nullopt},
    };
    CheckAll(std::begin(kCases), std::end(kCases));
}

TEST(IntParse, DecimalLimits) {
    // The rejected texts go wrong in different ways if the overflow test is weak: 4294967296 is
    // 2^32 and would wrap to 0 in 32 bits, and the twenty nines exceed even 64 bits. Leading zeros
    // do not count towards the length.
    static constexpr IntCase kCases[] = {
        {u"-2147483649", std::nullopt},
        {u"2147483649", std::nullopt},
        {u"21474836470", std::nullopt},
        {u"4294967296", std::nullopt},
        {u"99999999999999999999", std::nullopt},
        {u"000000000000000000002147483647", 2147483647},
        {u"-000000000000000000002147483648", -2147483647 - 1},
        {u"214748364", 214748364},
        {u"0", 0},
    };
    CheckAll(std::begin(kCases), std::end(kCases));
}

TEST(IntParse, SignsBlanksAndOtherCharacters) {
    // Blanks are accepted only before the sign, and only the plain space counts as one: a no-break
    // space fails.
    static constexpr IntCase kCases[] = {
        {u"  -12", -12},
        {u"- 12", std::nullopt},
        {u"+-12", std::nullopt},
        {u"--12", std::nullopt},
        {u"1 2", std::nullopt},
        {u"   ", std::nullopt},
        {u"12\t", std::nullopt},
        {u"\u00A012", std::nullopt},
        {u"\uFF11\uFF12", std::nullopt},  // full-width digits
        {u"12\xD800", std::nullopt},
        {u"\xDC00", std::nullopt},
    };
    CheckAll(std::begin(kCases), std::end(kCases));
}

TEST(IntParse, TextEndsAtNul) {
    // The `sv` suffix keeps the characters after the NUL, which a view built from a pointer would
    // drop. Some literals are split because `\0` followed by digits, as in `\012`, would be read
    // as a single octal escape.
    static constexpr IntCase kCases[] = {
        {u"12\0abc"sv, 12},
        {u"$1F\0 "sv, 31},
        {u"\0"
         u"12"sv,
         std::nullopt},
        {u"  \0"
         u"12"sv,
         std::nullopt},
        {u"-\0"
         u"1"sv,
         std::nullopt},
    };
    CheckAll(std::begin(kCases), std::end(kCases));
}

// Each text is the start of a longer one, copied to a block of exactly its size, so
// that a read past the end is both a wrong result and a fault under AddressSanitizer.
TEST(IntParse, ReadsOnlyTheText) {
    struct Case {
        std::u16string_view longer;
        std::size_t size;
        std::optional<std::int32_t> expected;
    };

    // Cut to one character, `0x1` is a plain zero: the `x` that would make it a prefix lies past
    // the end. The row of size 0 passes a view with nothing to read.
    static constexpr Case kCases[] = {
        {u"12x", 2, 12},          {u"0x1", 1, 0}, {u"$1", 1, std::nullopt},
        {u"-1", 1, std::nullopt}, {u"7 ", 1, 7},  {u"1", 0, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.longer.substr(0, c.size))));
        const auto block = std::make_unique<char16_t[]>(c.size);
        std::copy_n(c.longer.data(), c.size, block.get());
        EXPECT_EQ(ParseInt(std::u16string_view(block.get(), c.size)), c.expected);
    }
}

}  // namespace
}  // namespace korveline::numtext
