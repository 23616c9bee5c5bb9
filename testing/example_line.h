#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One comment line of a header read as an example of the form
//   ///   Name(arguments) -> result   (note)
// with C++ literals as arguments and results.

namespace korveline::testing {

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

/// One comment line read as an example (line number `number`); nothing when it is none.
/// A closing parenthesised group counts as a note when two or more blanks precede it, or
/// one blank and it begins with a letter.
std::optional<HeaderExample> ParseExampleLine(std::string_view line, int number = 0);

/// True when a comment line is written as an example, whether or not ParseExampleLine can
/// read it: "///" and, later, "->", with either a name and "(" or two or more blanks
/// between them (an indented line, as examples are). A comment that gives cases in words
/// rather than as a call with literals writes "gives" in place of "->", so that it is not
/// taken for an example that no test reads.
///   LooksLikeExample("///   F(1) -> 2")                 -> true
///   LooksLikeExample("///   rows (0, 1), (1, 2) -> 3")  -> true
///   LooksLikeExample("/// A(x) -> b")                   -> true
///   LooksLikeExample("/// the rate (double -> double)") -> false
///   LooksLikeExample("//   F(1) -> 2")                  -> false
///   LooksLikeExample("///   F(1) gives 2")              -> false
bool LooksLikeExample(std::string_view line);

/// `text` split at the commas outside literals and brackets, each part trimmed; nothing
/// in it gives no part.
///   SplitList(R"(u"a,b", {1, 2}, x)") -> {R"(u"a,b")", "{1, 2}", "x"}
///   SplitList("f(a, b), c")          -> {"f(a, b)", "c"}
///   SplitList("  ")                  -> {}
std::vector<std::string> SplitList(std::string_view text);

}  // namespace korveline::testing
