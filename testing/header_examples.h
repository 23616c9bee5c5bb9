#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "numtext/format_settings.h"
#include "testing/example_header.h"
#include "testing/example_line.h"
#include "testing/example_literal.h"
#include "testing/example_number.h"

// Checks the examples that headers give in their `///` comments against the code, so that a
// header that drifts fails its test. An example is a comment line of the form
//   ///   Name(arguments) -> result   (note)
// with C++ literals as arguments and results (example_line.h). Link
// korveline::testing (every korveline_add_test target does).

namespace korveline::testing {

/// Checks one example; it reports failures through GoogleTest.
using ExampleCheck = std::function<void(const HeaderExample&)>;

/// The check of one function's examples and how many arguments the function takes.
struct ExampleChecker {
    std::size_t arguments = 0;
    ExampleCheck check;
};

/// Runs the check named after each example of `header` under a SCOPED_TRACE of the line.
/// Fails when the header cannot be read or has no example, for each example whose name
/// has no check or whose arguments are not as many as the checker's, and for each comment
/// line that looks like an example (LooksLikeExample) but cannot be read as one: every
/// example line is held against the code.
void CheckHeaderExamples(std::string_view header,
                         const std::map<std::string, ExampleChecker, std::less<>>& checks);

/// The literal and number readers for a check: the value, or a GoogleTest failure naming
/// the text and an empty text or zero.
///   Units(R"(u"a" "b")") -> u"ab"
///   Bytes(R"("\x41")")   -> "A"
///   Value("-(2 + 3)")    -> -5
std::u16string Units(std::string_view literal);
std::string Bytes(std::string_view literal);
long double Value(std::string_view number);

/// The example settings a header names: "point", "comma", "en_US" or "de_DE" (as in
/// testing/example_settings.h); nothing for any other name.
std::optional<numtext::TFormatSettings> SettingsNamed(std::string_view name);

}  // namespace korveline::testing
