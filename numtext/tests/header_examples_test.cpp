/*
 * Runs the example lines in the comments of numtext/testing/header_examples.h through the
 * functions they describe, then parses a few lines written here. CheckHeaderExamples gets the
 * header's path and, under each function name, a number and a check. The checks decode arguments
 * and results with Bytes, Units and Value, which are under test themselves; the second test
 * compares ParseExampleLine with plain strings and does not lean on those decoders.
 */
#include "numtext/testing/header_examples.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korveline::numtext::testing {
namespace {

// The reader of header examples checks its own header's examples.
TEST(HeaderExamples, CommentExamples) {
    // One check serves four functions and picks by e.name. The argument is written as a literal,
    // so Bytes first turns it into the text that the function under test receives.
    const auto literal_check = [](const HeaderExample& e) {
        const std::string argument = Bytes(e.args[0]);
        if (e.name == "LiteralBytes") {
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
    CheckHeaderExamples(
        "numtext/testing/header_examples.h",
        {{"LiteralBytes", {1, literal_check}},
         {"Literal16", {1, literal_check}},
         {"Units", {1, literal_check}},
         {"Bytes", {1, literal_check}},
         {"Value",
          {1, [](const HeaderExample& e) { EXPECT_EQ(Value(Bytes(e.args[0])), Value(e.result)); }}},
         {"SplitList",
          {1,
           [](const HeaderExample& e) {
               // The size comes first: below two characters size() - 2 would wrap around, and
               // front() could read an empty string.
               ASSERT_GE(e.result.size(), 2U);
               ASSERT_EQ(e.result.front(), '{');
               ASSERT_EQ(e.result.back(), '}');
               std::vector<std::string> expected;
               for (const std::string& part : SplitList(e.result.substr(1, e.result.size() - 2))) {
                   expected.push_back(Bytes(part));
               }
               EXPECT_EQ(SplitList(Bytes(e.args[0])), expected);
           }}},
         {"NumberOf", {1, [](const HeaderExample& e) {
                           const std::optional<ExampleNumber> number = NumberOf(Bytes(e.args[0]));
                           if (e.result == "nothing") {
                               EXPECT_FALSE(number.has_value());
                               return;
                           }
                           ASSERT_EQ(e.fields.size(), 2U);
                           ASSERT_TRUE(number.has_value());
                           const char* const kinds[] = {"integer", "double", "long double"};
                           // Indexed by the enumerator's value, so the names must stand in the
                           // order of the enum behind number->kind.
                           EXPECT_EQ(kinds[static_cast<int>(number->kind)], e.fields[0]);
                           EXPECT_EQ(number->value, Value(e.fields[1]));
                       }}}});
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

    // Commas and parentheses inside quotes or braces split nothing: the first line has two
    // arguments. A closing parenthesis at the end does not make a note by itself: (110 / 1.1)
    // stays in the result.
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
        // The lines below dereference example, so an unparsed line ends the test here.
        ASSERT_TRUE(example.has_value());
        EXPECT_EQ(example->name, c.name);
        EXPECT_EQ(example->args, c.args);
        EXPECT_EQ(example->result, c.result);
        EXPECT_EQ(example->note, c.note);
    }
}

}  // namespace
}  // namespace korveline::numtext::testing
