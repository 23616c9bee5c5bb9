#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/example_line.h"

// The example lines of the project's headers, read from the source tree. Nothing here
// reports to a test framework: GoogleTest checks go through header_examples.h, and a Qt
// Test can read examples with ReadExampleLines.

namespace korveline::testing {

/// What a header holds of examples.
struct HeaderExampleLines {
    bool read = false;                    ///< false when the file cannot be read
    std::vector<HeaderExample> examples;  ///< the lines read as examples, in order
    std::vector<std::string> unreadable;  ///< "line: text" of each line that looks like
                                          ///< an example (LooksLikeExample) but is none
};

/// The example lines of `header`, a path from the project root ("numtext/utf.h").
HeaderExampleLines ReadExampleLines(std::string_view header);

/// Every header (".h") of the project, as paths from the project root, sorted; folders
/// whose names begin with "build" or "." are left out.
std::vector<std::string> ProjectHeaders();

}  // namespace korveline::testing
