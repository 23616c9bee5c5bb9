/*
 * Tests the example reader, first on the examples in its own headers, then on every header that
 * ProjectHeaders lists, and last on hand-written lines and literals. The first test gives
 * CheckHeaderExamples a lambda for each documented function; these decode an example's argument,
 * call the function and compare with the decoded result.
 */
#include "testing/header_examples.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace korveline::testing {
namespace {

// The reader of header examples checks its own headers' examples.
TEST(HeaderExamples, CommentExamples) {
    // Serves four functions, told apart by the example's name. Their argument is a literal that
    // itself holds a literal, so it is decoded once here and again by the function under test: for
    // Bytes(R"("\x41")") the first step leaves "\x41" with its quotes, the second gives A.
    const auto literal_check = [](const HeaderExample& e) {
        const std::string argument = Bytes(e.args[0]);
        if (e.name == "LiteralBytes") {
            // The bare word nothing stands for an empty optional; it has to be told apart before
            // Bytes, which would report it as no literal.
            EXPECT_EQ(LiteralBytes(argument),
                      e.result == "nothing" ? std::nullopt : std::optional(Bytes(e.result)));
        } else if (e.name == "Literal16") {
            EXPECT_EQ(Literal16(argument),
                      e.result == "nothing" ? std::nullopt : std::optional(Units(e.result)));
        } else if (e.name == "Units") {
            EXPECT_EQ(Units(argument), Units(e.result));
        } else {
            EXPECT_EQ(Bytes(argument), Bytes(e.result));
        }
    };
    CheckHeaderExamples("testing/example_literal.h",
                        {{"LiteralBytes", {1, literal_check}}, {"Literal16", {1, literal_check}}});
    CheckHeaderExamples("testing/header_examples.h",
                        {{"Units", {1, literal_check}},
                         {"Bytes", {1, literal_check}},
                         {"Value", {1, [](const HeaderExample& e) {
                                        // Both sides go through Value, so a result may itself be
                                        // an expression.
                                        EXPECT_EQ(Value(Bytes(e.args[0])), Value(e.result));
                                    }}}});
    CheckHeaderExamples(
        "testing/example_line.h",
        {{"SplitList",
          {1,
           [](const HeaderExample& e) {
               // These must hold before the braces are cut off: front and back need a non-empty
               // string, and size() - 2 would wrap around for a shorter one. A failure leaves only
               // this lambda, so the remaining examples still run.
               ASSERT_GE(e.result.size(), 2U);
               ASSERT_EQ(e.result.front(), '{');
               ASSERT_EQ(e.result.back(), '}');
               std::vector<std::string> expected;
               for (const std::string& part : SplitList(e.result.substr(1, e.result.size() - 2))) {
                   expected.push_back(Bytes(part));
               }
               EXPECT_EQ(SplitList(Bytes(e.args[0])), expected);
           }}},
         {"LooksLikeExample", {1, [](const HeaderExample& e) {
                                   // Without this, a misspelt result would count as false in the
                                   // comparison below.
                                   ASSERT_TRUE(e.result == "true" || e.result == "false");
                                   EXPECT_EQ(LooksLikeExample(Bytes(e.args[0])),
                                             e.result == "true");
                               }}}});
    CheckHeaderExamples(
        "testing/example_number.h",
        {{"NumberOf", {1, [](const HeaderExample& e) {
                           const std::optional<ExampleNumber> number = NumberOf(Bytes(e.args[0]));
                           if (e.result == "nothing") {
                               EXPECT_FALSE(number.has_value());
                               return;
                           }
                           // A result such as "integer, -73" has two fields, the kind and then the
                           // value.
                           ASSERT_EQ(e.fields.size(), 2U);
                           ASSERT_TRUE(number.has_value());
                           // Indexed by the enumerator's number, so the names must keep the order
                           // of ExampleNumber::Kind.
                           const char* const kinds[] = {"integer", "double", "long double"};
                           EXPECT_EQ(kinds[static_cast<int>(number->kind)], e.fields[0]);
                           // Compared exactly, without a tolerance: a result has to be written
                           // with enough digits to read back as the same number, as
                           // 1.0000000000000002 does.
                           EXPECT_EQ(number->value, Value(e.fields[1]));
                       }}}});
}

// No header of the project writes an example that the reader skips: every line that looks
// like one (LooksLikeExample) reads as one, whether or not a test checks that header.
TEST(HeaderExamples, EveryHeaderExampleLineReads) {
    const std::vector<std::string> headers = ProjectHeaders();
    // Looks for one known header, since an empty list would let the loop below pass without
    // checking a thing.
    EXPECT_TRUE(std::find(headers.begin(), headers.end(), "testing/example_line.h")
                != headers.end());
    for (const std::string& header : headers) {
        const HeaderExampleLines lines = ReadExampleLines(header);
        // Not an ASSERT, so one header that cannot be read does not hide the others.
        EXPECT_TRUE(lines.read) << header;
        for (const std::string& line : lines.unreadable) {
            ADD_FAILURE() << header << ":" << line << ": looks like an example but is none";
        }
    }
}

// Results, notes and arguments of example lines, as a header writes them.
TEST(HeaderExamples, SplitsLinesIntoNameArgumentsResultAndNote) {
    struct Case {
        const char* line;
        const char* name;
        std::vector<std::string> args;
        const char* result;
        const char* note;
    };

    // The cases hold marks that must not split a line: a ')' inside a literal, a comma inside
    // braces, parentheses that belong to an expression or a raw string. The last two expect an
    // empty note although their results end in or contain parentheses.
    const Case cases[] = {
        {R"(///   F(u"a)b", {1, 2}) -> "x"  (two blanks))",
         "F",
         {R"(u"a)b")", "{1, 2}"},
         R"("x")",
         "two blanks"},
        {"///   F(1) -> false (a word)", "F", {"1"}, "false", "a word"},
        {"///   F(1) -> 250, exponent 1   (2.5)", "F", {"1"}, "250, exponent 1", "2.5"},
        {"///   F(1) -> -100 + (110 / 1.1)", "F", {"1"}, "-100 + (110 / 1.1)", ""},
        {R"x(///   G() -> R"(a) (b)")x", "G", {}, R"x(R"(a) (b)")x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<HeaderExample> example = ParseExampleLine(c.line);
        // Needed before example is dereferenced; a failure ends the whole test, and later cases do
        // not run.
        ASSERT_TRUE(example.has_value());
        EXPECT_EQ(example->name, c.name);
        EXPECT_EQ(example->args, c.args);
        EXPECT_EQ(example->result, c.result);
        EXPECT_EQ(example->note, c.note);
    }
}

// A literal's `u` or `u8` prefix with nothing after it ends the text: the reader stops
// there instead of looking past it. Each text sits in a buffer of exactly its size, so a
// read past its end is caught under AddressSanitizer.
TEST(HeaderExamples, PrefixAtTheEndIsNoLiteral) {
    // The first two texts are a bare prefix; in the others a complete literal comes first, so the
    // prefix is met while looking for a further piece to join.
    for (const std::string_view text : {"u", "u8", R"("a" u)", R"("a" u8)", R"(u8"a"s u)"}) {
        SCOPED_TRACE(text);
        // The string literals in the list are followed by a null character, which a read one past
        // the end would find; this copy has none.
        const std::vector<char> buffer(text.begin(), text.end());
        const std::string_view exact(buffer.data(), buffer.size());
        EXPECT_EQ(LiteralBytes(exact), std::nullopt);
        EXPECT_EQ(Literal16(exact), std::nullopt);
    }
}

}  // namespace
}  // namespace korveline::testing
