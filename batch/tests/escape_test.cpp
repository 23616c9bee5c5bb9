/*
 * Checks how UTF-16 text is escaped into one line of UTF-8 and read back. Tables pair an input
 * with its expected result; the first runs both directions, so there EscapeText and UnescapeText
 * must undo each other, while the shown form is only written. Two more tables feed UnescapeText
 * forms that EscapeText would not write and forms it must refuse with an empty optional. The last
 * test takes its cases from the header's comments at run time.
 */
#include "batch/escape.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "numtext/utf.h"
#include "testing/header_examples.h"

namespace korveline::batch {
namespace {

using korveline::testing::Bytes;
using korveline::testing::HeaderExample;
using korveline::testing::Units;

// Readable failure output for UTF-16 texts.
std::string Shown(const std::optional<std::u16string>& text) {
    // Escaping keeps control characters and lone surrogates readable in a failure message. The
    // quotes tell an empty text, shown as "", from a refused one, shown as the bare word.
    return text ? "\"" + EscapeText(*text) + "\"" : "nothing";
}

TEST(Escape, TextAndEscapedFormMapBothWays) {
    struct Case {
        std::u16string text;
        std::string escaped;
    };

    using std::string_literals::operator""s;
    // The s suffix keeps zero units, where a plain literal would end at the first one. The literal
    // before "12" is split because \012 would be read as a single octal escape, a line feed. Its
    // escaped form shows that \0 takes no digits after it: two zeros, then the characters 1 and 2.
    const Case cases[] = {
        {u"", ""},
        {u"12.5", "12.5"},
        {u"a\tb", R"(a\tb)"},
        {u"a\nb\r", R"(a\nb\r)"},
        {u"C:\\x\\", R"(C:\\x\\)"},
        {u"\0"s, R"(\0)"},
        {u"\0\0"
         u"12"s,
         R"(\0\012)"},
        {u"\x01\x1A\x1F", R"(\u0001\u001A\u001F)"},
        {u"\x7F", "\x7F"},
        {u"\xD800z", R"(\uD800z)"},
        {u"z\xDFFF", R"(z\uDFFF)"},
        {u"\xDC00\xD800", R"(\uDC00\uD800)"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"1\u202F234,00 \u20AC",
         "1\xE2\x80\xAF"
         "234,00 \xE2\x82\xAC"},
        {u"\\t", R"(\\t)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapeText(c.text), c.escaped);
        const std::optional<std::u16string> back = UnescapeText(c.escaped);
        // An empty optional equals no text, not even the empty one, so a refusal fails here too.
        EXPECT_EQ(back, c.text) << Shown(back);
    }
}

// Where a backslash is the path separator, a text is shown as typed: only what would
// break the one line is escaped, as EscapeText escapes it.
TEST(Escape, ShownTextEscapesOnlyWhatBreaksTheLine) {
    struct Case {
        std::u16string text;
        std::string shown;
    };

    using std::string_literals::operator""s;
    // This form can't be read back: a backslash followed by t and a real tab both come out as \t.
    // In the last case DC00 has no high surrogate before it and is escaped, while D83D DE00 form a
    // pair and become four UTF-8 bytes.
    const Case cases[] = {
        {u"", ""},
        {u"C:\\gibtsnicht\\x.tsv", R"(C:\gibtsnicht\x.tsv)"},
        {u"\\\\server\\share\\", R"(\\server\share\)"},
        {u"\\t", R"(\t)"},
        {u"a\tb\nc\rd", R"(a\tb\nc\rd)"},
        {u"x\0y"s, R"(x\0y)"},
        {u"\x01\x1F\x7F", "\\u0001\\u001F\x7F"},
        {u"C:\\caf\u00E9\xD800.tsv", "C:\\caf\xC3\xA9\\uD800.tsv"},
        {u"\xDC00\xD83D\xDE00", "\\uDC00\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(EscapeShownText(c.text), c.shown);
        // The text with a backslash in it is the only one that EscapeText shows otherwise.
        EXPECT_EQ(EscapeShownText(c.text) == EscapeText(c.text),
                  c.text.find(u'\\') == std::u16string::npos);
    }
}

TEST(Escape, ReadsLenientFormsOfArguments) {
    struct Case {
        std::string argument;
        std::u16string text;
    };

    // ED A0 80 carries the bits of D800 and gives that one unit. Cut short, E2 82 is a valid
    // beginning and gives one U+FFFD, but A0 can't follow ED in well-formed UTF-8, so ED A0 gives
    // two.
    const Case cases[] = {
        {R"(\u001a)", u"\x1A"},
        {R"(\u0041\u00e9)", u"A\u00E9"},
        {R"(\ud83d\uDE00)", u"\xD83D\xDE00"},
        {"\xFF"
         "a",
         u"\uFFFD"
         u"a"},
        {"\xE2\x82", u"\uFFFD"},
        {"\xE2\x82\\t", u"\uFFFD\t"},
        // A lone surrogate, as a Windows argument hands it on, reads as the unit itself,
        // as its escape does.
        {"a\xED\xA0\x80"
         "b",
         u"a\xD800"
         u"b"},
        {"\xED\xB8\x80\\uD83D", u"\xDE00\xD83D"},
        {"\xED\xA0", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::optional<std::u16string> text = UnescapeText(c.argument);
        EXPECT_EQ(text, c.text) << Shown(text);
    }
}

TEST(Escape, RefusesBackslashesThatStartNoEscape) {
    const std::string_view cases[] = {
        R"(\)",    R"(end\)",   R"(x\q)",    R"(\N)",   R"(\u)",
        R"(\u12)", R"(\u12g4)", R"(\U0041)", R"(\x41)", R"(\ )",
    };
    for (const std::string_view argument : cases) {
        SCOPED_TRACE(argument);
        const std::optional<std::u16string> text = UnescapeText(argument);
        EXPECT_FALSE(text.has_value()) << Shown(text);
    }
}

// The examples of escape.h, read from the header; a result "... as UTF-8" is the text of
// the literal, as a narrow literal writes it.
TEST(Escape, CommentExamples) {
    korveline::testing::CheckHeaderExamples(
        "batch/escape.h", {{"EscapeText",
                            {1,
                             [](const HeaderExample& e) {
                                 constexpr std::string_view kAsUtf8 = " as UTF-8";
                                 std::string_view result = e.result;
                                 // The suffix must go before Bytes reads the literal: "x" as UTF-8
                                 // is cut to "x".
                                 if (result.size() > kAsUtf8.size()
                                     && result.substr(result.size() - kAsUtf8.size()) == kAsUtf8) {
                                     result.remove_suffix(kAsUtf8.size());
                                 }
                                 EXPECT_EQ(EscapeText(Units(e.args[0])), Bytes(result));
                             }}},
                           {"EscapeShownText",
                            {1,
                             [](const HeaderExample& e) {
                                 EXPECT_EQ(EscapeShownText(Units(e.args[0])), Bytes(e.result));
                             }}},
                           {"UnescapeText", {1, [](const HeaderExample& e) {
                                                 std::optional<std::u16string> expected;
                                                 // For a refused argument the expected value stays
                                                 // empty, and two empty optionals compare equal.
                                                 if (e.result != "nothing") {
                                                     expected = Units(e.result);
                                                 }
                                                 const std::optional<std::u16string> text =
                                                     UnescapeText(Bytes(e.args[0]));
                                                 EXPECT_EQ(text, expected)
                                                     << Shown(text) << " against "
                                                     << Shown(expected);
                                             }}}});
}

}  // namespace
}  // namespace korveline::batch
