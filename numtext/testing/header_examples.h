#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/format_settings.h"

// Checks the examples that headers give in their `///` comments against the code, so that a
// header that drifts fails its test. An example is a comment line of the form
//   ///   Name(arguments) -> result   (note)
// with C++ literals as arguments and results. Link korveline::numtext_testing (every
// korveline_add_test target does).

namespace korveline::numtext::testing {

/// One example line of a header.
struct HeaderExample {
    int line = 0;                     ///< 1-based line in the header
    std::string text;                 ///< the whole line, for failure messages
    std::string name;                 ///< the function named, "ParseReal"
    std::vector<std::string> args;    ///< the arguments, split at top-level commas, trimmed
    std::string result;               ///< what follows "->", without the note, trimmed
    std::string note;                 ///< a closing "(...)" after blanks, without parentheses
    std::vector<std::string> fields;  ///< `result` split at top-level commas, trimmed
};

/// The example lines of `header`, a path from the project root ("numtext/utf.h"), in
/// order; empty when the file cannot be read. A closing parenthesised group counts as
/// a note when two or more blanks precede it, or one blank and it begins with a letter.
std::vector<HeaderExample> ReadHeaderExamples(std::string_view header);

/// One comment line read as an example (line number `number`); nothing when it is none.
std::optional<HeaderExample> ParseExampleLine(std::string_view line, int number = 0);

/// `text` split at the commas outside literals and brackets, each part trimmed; nothing
/// in it gives no part.
///   SplitList(R"(u"a,b", {1, 2}, x)") -> {R"(u"a,b")", "{1, 2}", "x"}
///   SplitList("f(a, b), c")          -> {"f(a, b)", "c"}
///   SplitList("  ")                  -> {}
std::vector<std::string> SplitList(std::string_view text);

/// Checks one example; it reports failures through GoogleTest.
using ExampleCheck = std::function<void(const HeaderExample&)>;

/// The check of one function's examples and how many arguments the function takes.
struct ExampleChecker {
    std::size_t arguments = 0;
    ExampleCheck check;
};

/// Runs the check named after each example of `header` under a SCOPED_TRACE of the line.
/// Fails when the header cannot be read or has no example, for each example whose name
/// has no check or whose arguments are not as many as the checker's, and for each comment line that
/// looks like an example ("///   Name(" and
/// "->") but cannot be read as one: every example line is held against the code.
void CheckHeaderExamples(std::string_view header,
                         const std::map<std::string, ExampleChecker, std::less<>>& checks);

/// The text of a sequence of string literals as the compiler joins them: plain, `u` or
/// `u8` pieces, raw pieces (`R"(...)"`), an `s` or `sv` suffix, and the escapes \\ \" \'
/// \? \a \b \f \n \r \t \v, octal (up to three digits), \x (every hex digit that follows)
/// and \u. Plain pieces are UTF-8 (so \u is written as UTF-8 and \x is one byte);
/// Literal16 reads them as UTF-8 text, except that a \x escape in a `u` piece is one unit.
/// Nothing when the text is not such a sequence.
///   LiteralBytes(R"("a\tb" "c")")     -> "a\tbc"
///   LiteralBytes(R"("\u20AC"sv)")      -> "\xE2\x82\xAC"
///   LiteralBytes(R"("\0" "12")")       -> "\0" "12"
///   LiteralBytes(R"("\012")")          -> "\n"
///   LiteralBytes(R"("a" b)")           -> nothing
///   Literal16(R"(u"\xD800" u"b")")     -> u"\xD800" u"b"
///   Literal16(R"("\xE2\x82\xAC")")     -> u"\u20AC"
///   Literal16(R"(R"x(a")b)x")")        -> u"a\")b"
std::optional<std::string> LiteralBytes(std::string_view text);
std::optional<std::u16string> Literal16(std::string_view text);

/// A number as C++ arithmetic gives it, for literals joined by + - * / with parentheses,
/// a unary minus and nextafter(a, b): integer literals (decimal or 0x) stay whole numbers,
/// floating literals are doubles unless suffixed L, and each operation takes the wider
/// kind. Nothing when the text is no such expression.
struct ExampleNumber {
    enum class Kind { kInteger, kDouble, kLongDouble };
    Kind kind = Kind::kInteger;
    long double value = 0;
};

/// The value of `text` as NumberOf reads it; the examples give the kind, then the value.
///   NumberOf("-100 + 110 / 4")       -> integer, -73
///   NumberOf("0.5L + 0.25L")         -> long double, 0.75L
///   NumberOf("1 + 0.5")              -> double, 1.5
///   NumberOf("0xA0")                 -> integer, 160
///   NumberOf("nextafter(1.0, 2)")    -> double, 1.0000000000000002
///   NumberOf("1 +")                  -> nothing
std::optional<ExampleNumber> NumberOf(std::string_view text);

/// The same readers for a check: the value, or a GoogleTest failure naming the text and
/// an empty text or zero.
///   Units(R"(u"a" "b")") -> u"ab"
///   Bytes(R"("\x41")")   -> "A"
///   Value("-(2 + 3)")    -> -5
std::u16string Units(std::string_view literal);
std::string Bytes(std::string_view literal);
long double Value(std::string_view number);

/// The example settings a header names: "point", "comma", "en_US" or "de_DE" (as in
/// numtext/testing/example_settings.h); nothing for any other name.
std::optional<TFormatSettings> SettingsNamed(std::string_view name);

}  // namespace korveline::numtext::testing
