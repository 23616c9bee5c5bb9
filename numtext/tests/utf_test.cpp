/*
 * Tests the conversions between UTF-16 and UTF-8, their variant that preserves lone surrogates,
 * and the small helpers for surrogates, hex digits and sequence boundaries. Tables of text pairs
 * drive the conversions: valid pairs are checked in both directions, while damaged input is
 * checked one way, because its replacement cannot be turned back. The valid table is used again
 * for the surrogate-preserving pair, which must agree with plain UTF-8 there. The last test runs
 * the examples written in the header's comments through the same functions, so a changed example
 * or a changed result shows up as a failure.
 */
#include "numtext/utf.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using namespace std::literals;

// The views point at string literals, which live for the whole program. A text with an embedded
// NUL needs the sv suffix, since a view made from a plain literal ends at the first NUL. Some
// literals are split in two because a hex escape would otherwise take in a following letter such
// as b as another digit.
struct Case {
    std::u16string_view utf16;
    std::string_view utf8;
};

// Texts both directions agree on.
constexpr Case kValid[] = {
    {u"", ""},
    {u"Time\tAmount", "Time\tAmount"},
    {u"a\0b"sv, "a\0b"sv},
    {u"\u00E9", "\xC3\xA9"},
    {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
    {u"1\u202F234,50 \u20AC",
     "1\xE2\x80\xAF"
     "234,50 \xE2\x82\xAC"},
    {u"\uFFFF", "\xEF\xBF\xBF"},
    {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
};

TEST(Utf, ValidTextsBothWays) {
    for (const Case& c : kValid) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.utf16)));
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(FromUtf8(c.utf8), c.utf16);
    }
}

// A surrogate is lone when it is a high one without a low one right after it, or a low one without
// a high one right before it. In D83D D83D DE00 the first unit becomes a question mark and the
// other two still form a pair. Reversed order gives two question marks, as neither unit can pair.
TEST(Utf, LoneSurrogatesBecomeQuestionMarks) {
    constexpr Case kCases[] = {
        {u"\xD800", "?"},
        {u"\xDFFF", "?"},
        {u"a\xD83D"
         u"b",
         "a?b"},
        {u"\xDE00\xD83D", "??"},
        {u"\xD83D\xD83D\xDE00", "?\xF0\x9F\x98\x80"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.utf16)));
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
    }
}

// One U+FFFD for each maximal part of a sequence that cannot be completed.
TEST(Utf, InvalidSequencesBecomeReplacementCharacters) {
    // The count of replacements follows from where decoding stops. After E0 the next byte must be
    // at least A0, so in E0 80 AF the lead ends alone and each remaining byte is a stray: three
    // replacements. E2 82 is a correct start that merely lacks its last byte, so both bytes
    // together give one. F8 never starts a sequence, so F8 88 gives two.
    constexpr Case kCases[] = {
        {u"\uFFFD", "\x80"},                                // stray continuation byte
        {u"\uFFFD\uFFFD", "\xC0\xAF"},                      // overlong, lead never valid
        {u"\uFFFD\uFFFD\uFFFD", "\xE0\x80\xAF"},            // overlong three-byte form
        {u"\uFFFD\uFFFD\uFFFD", "\xED\xA0\x80"},            // encoded surrogate
        {u"\uFFFD\uFFFD\uFFFD\uFFFD", "\xF4\x90\x80\x80"},  // above U+10FFFF
        {u"\uFFFD", "\xE2\x82"},                            // truncated at the end
        {u"\uFFFD"
         u"A",
         "\xE2\x82"
         "A"},  // truncated before a character
        {u"\uFFFD", "\xF0\x9F\x98"},
        {u"\uFFFD\uFFFD", "\xFF\xFE"},
        {u"\uFFFD\uFFFD", "\xF8\x88"},
        {u"a\uFFFD"
         u"b",
         "a\xC3"
         "b"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.utf8)));
        EXPECT_EQ(FromUtf8(c.utf8), c.utf16);
    }
}

// Generalized UTF-8 writes a lone surrogate as its own three-byte form and reads it
// back; everything else is as in UTF-8.
TEST(Utf, Wtf8KeepsLoneSurrogates) {
    // The unit D83D is written as ED A0 BD; reading takes the low six bits of the last two bytes,
    // 20 and 3D in hex, and rebuilds D000 + 800 + 3D. A proper pair still uses the four-byte form,
    // even right after a lone high surrogate.
    constexpr Case kLone[] = {
        {u"\xD800", "\xED\xA0\x80"},
        {u"\xDBFF", "\xED\xAF\xBF"},
        {u"\xDC00", "\xED\xB0\x80"},
        {u"\xDFFF", "\xED\xBF\xBF"},
        {u"a\xD83D"
         u"b",
         "a\xED\xA0\xBD"
         "b"},
        {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xED\xA0\xBD\xF0\x9F\x98\x80"},
        {u"\xD83D\u20AC", "\xED\xA0\xBD\xE2\x82\xAC"},
    };
    // The valid texts run here as well, to show that preserving surrogates changes nothing for
    // well-formed text.
    for (const auto& cases : {std::span<const Case>(kValid), std::span<const Case>(kLone)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(std::u16string(c.utf16)));
            EXPECT_EQ(ToWtf8(c.utf16), c.utf8);
            EXPECT_EQ(FromWtf8(c.utf8), c.utf16);
        }
    }
    // What is neither UTF-8 nor an encoded surrogate reads as FromUtf8 reads it.
    for (const std::string_view bytes : {"\x80"sv, "\xC0\xAF"sv, "\xED\xA0"sv, "\xED\x7F\x80"sv,
                                         "\xED\xC0\x80"sv, "\xED\xA0\xC0"sv, "\xF4\x90\x80\x80"sv,
                                         "\xE2\x82"
                                         "A"sv}) {
        // Several of these narrowly miss the form ED, A0 to BF, 80 to BF: one is too short, two
        // have a second byte just outside the range (7F and C0), and one has a third byte that is
        // no continuation byte.
        SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
        EXPECT_EQ(FromWtf8(bytes), FromUtf8(bytes));
    }
}

TEST(Utf, SurrogateRanges) {
    struct Unit {
        char32_t unit;
        bool high;
        bool low;
    };

    // The rows sit on both sides of each range boundary. 1D800 has the same low 16 bits as D800,
    // so it would be taken for a high surrogate if the value were narrowed to 16 bits before the
    // comparison.
    constexpr Unit kUnits[] = {
        {0xD7FF, false, false},  {0xD800, true, false}, {0xDBFF, true, false},
        {0xDC00, false, true},   {0xDFFF, false, true}, {0xE000, false, false},
        {0x1D800, false, false},
    };
    for (const Unit& u : kUnits) {
        SCOPED_TRACE(static_cast<unsigned>(u.unit));
        EXPECT_EQ(IsHighSurrogate(u.unit), u.high);
        EXPECT_EQ(IsLowSurrogate(u.unit), u.low);
    }
}

// The expected value is the position in the digit string after lowering ASCII letters: 'F' becomes
// 'f', found at 15, while 'G' becomes 'g', is not found and must give -1.
TEST(Utf, HexDigitValueOfEveryUnitBelow128) {
    const std::string_view digits = "0123456789abcdef";
    for (char32_t c = 0; c < 128; ++c) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const std::size_t at = c == 0 ? std::string_view::npos : digits.find(lower);
        EXPECT_EQ(HexDigitValue(c), at == std::string_view::npos ? -1 : static_cast<int>(at));
    }
    EXPECT_EQ(HexDigitValue(U'\xFF10'), -1);  // a full-width digit is not one
}

TEST(Utf, HexUnitReadsOneToFourDigitsOfEitherCase) {
    struct HexCase {
        std::string_view digits;
        std::optional<char16_t> unit;
    };

    // The single-character rejects are the direct neighbours of the ranges 0-9, A-F and a-f. No
    // sign, blank or prefix is skipped, and the limit is on length, not value: "00000" is refused
    // although it would be zero.
    const HexCase kCases[] = {
        {"0", 0x0},
        {"9", 0x9},
        {"a", 0xA},
        {"f", 0xF},
        {"A", 0xA},
        {"F", 0xF},
        {"FfFf", 0xFFFF},
        {"0000", 0x0},
        {"09af", 0x09AF},
        {"/", std::nullopt},
        {":", std::nullopt},
        {"@", std::nullopt},
        {"G", std::nullopt},
        {"`", std::nullopt},
        {"g", std::nullopt},
        {" 1", std::nullopt},
        {"+1", std::nullopt},
        {"0x1", std::nullopt},
        {"00000", std::nullopt},
    };
    for (const HexCase& c : kCases) {
        SCOPED_TRACE(std::string(c.digits));
        EXPECT_EQ(HexUnit(c.digits), c.unit);
    }
}

// The check of a conversion's examples: `convert` of the argument, read by `argument`,
// gives the result, read by `result`.
template <class Convert, class Argument, class Result>
testing::ExampleChecker ConvertsAs(Convert convert, Argument argument, Result result) {
    // The captures are copies because the returned checker is called after this function's
    // parameters are gone.
    return {1, [=](const testing::HeaderExample& e) {
                EXPECT_EQ(convert(argument(e.args[0])), result(e.result));
            }};
}

// The examples of utf.h, read from the header.
// A text handed on in pieces, each read up to its whole sequences and the rest kept for
// the next, reads as the whole text does, wherever it is cut.
TEST(Utf, WholeSequencesLengthKeepsPiecesWhole) {
    const std::string_view kTexts[] = {
        "1\xE2\x80\xAF"
        "234,50 \xE2\x82\xAC",  // three-byte characters
        "\xF0\x9F\x98\x80"
        "a\xF4\x8F\xBF\xBF",  // four-byte ones
        "a\xC3\xA9\xE2\x82"
        "b\x80\xF0\x9F"
        "c\xFF\xC0\xAF",  // ill-formed ones between
    };
    for (const std::string_view text : kTexts) {
        // The cut runs up to and including the full size, so both an empty first piece and an
        // empty remainder are covered.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(std::string(text)) << " cut at " << cut);
            const std::string_view first = text.substr(0, cut);
            const std::size_t whole = WholeSequencesLength(first);
            // Stops the test here on failure, since a length past the end of the text would make
            // the substr below throw.
            ASSERT_LE(whole, first.size());
            // At most three bytes may be held back: a sequence has at most four, so one that is
            // still waiting has at most three.
            EXPECT_GE(whole + 3, first.size());
            // With the first text cut at 3, the piece is "1" and E2 80. The length is 1, so the
            // two bytes are read again together with AF and give one character. Converting the
            // whole piece at once would leave a replacement character there. The equality must
            // hold for ill-formed text too.
            EXPECT_EQ(FromUtf8(first.substr(0, whole)) + FromUtf8(text.substr(whole)),
                      FromUtf8(text));
        }
    }
}

TEST(Utf, CommentExamples) {
    using testing::Bytes;
    using testing::HeaderExample;
    using testing::Units;
    using testing::Value;
    // One checker serves both surrogate functions and picks the one to call by the example's name.
    const auto surrogate_check = [](const HeaderExample& e) {
        // Without this check, a misspelt result in the header would silently count as false.
        ASSERT_TRUE(e.result == "true" || e.result == "false");
        const auto unit = static_cast<char32_t>(Value(e.args[0]));
        const bool is = e.name == "IsHighSurrogate" ? IsHighSurrogate(unit) : IsLowSurrogate(unit);
        EXPECT_EQ(is, e.result == "true");
    };
    testing::CheckHeaderExamples(
        "numtext/utf.h",
        {{"ToUtf8", ConvertsAs(ToUtf8, Units, Bytes)},
         {"FromUtf8", ConvertsAs(FromUtf8, Bytes, Units)},
         {"ToWtf8", ConvertsAs(ToWtf8, Units, Bytes)},
         {"FromWtf8", ConvertsAs(FromWtf8, Bytes, Units)},
         {"Utf8SequenceAt",
          {1,
           [](const HeaderExample& e) {
               // The first field is the sequence length, the second its code point. The count is
               // asserted before either is read.
               ASSERT_EQ(e.fields.size(), 2U);
               const Utf8Sequence sequence = Utf8SequenceAt(Bytes(e.args[0]));
               EXPECT_EQ(sequence.length, static_cast<std::size_t>(Value(e.fields[0])));
               std::optional<char32_t> code_point;
               // The word "nothing" stands for an empty optional, which is different from code
               // point 0.
               if (e.fields[1] != "nothing") {
                   code_point = static_cast<char32_t>(Value(e.fields[1]));
               }
               EXPECT_EQ(sequence.code_point, code_point);
           }}},
         {"WholeSequencesLength",
          {1,
           [](const HeaderExample& e) {
               EXPECT_EQ(WholeSequencesLength(Bytes(e.args[0])),
                         static_cast<std::size_t>(Value(e.result)));
           }}},
         {"IsHighSurrogate", {1, surrogate_check}},
         {"IsLowSurrogate", {1, surrogate_check}},
         {"HexDigitValue",
          {1,
           [](const HeaderExample& e) {
               const std::string& arg = e.args[0];
               // The argument must look like u'x', at least four characters long; the slicing
               // below relies on that.
               ASSERT_TRUE(arg.size() >= 4 && arg.rfind("u'", 0) == 0 && arg.back() == '\'');
               // Rewrites the character literal as a string literal so that Units can read it,
               // escapes included: u'A' has size 4, so one character is taken from position 2,
               // giving u"A".
               const std::u16string c = Units("u\"" + arg.substr(2, arg.size() - 3) + "\"");
               ASSERT_EQ(c.size(), 1U);
               EXPECT_EQ(HexDigitValue(c[0]), static_cast<int>(Value(e.result)));
           }}},
         {"HexUnit", {1, [](const HeaderExample& e) {
                          std::optional<char16_t> expected;
                          if (e.result != "nothing") {
                              expected = static_cast<char16_t>(Value(e.result));
                          }
                          EXPECT_EQ(HexUnit(Bytes(e.args[0])), expected);
                      }}}});
}

}  // namespace
}  // namespace korveline::numtext
