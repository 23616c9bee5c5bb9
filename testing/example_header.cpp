/*
 * Finds the project's headers under KORVELINE_SOURCE_DIR and sorts the lines of one header into
 * examples that parse and lines that only look like examples.
 */
#include "testing/example_header.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

namespace korveline::testing {

HeaderExampleLines ReadExampleLines(std::string_view header) {
    HeaderExampleLines lines;
    std::ifstream file(std::string(KORVELINE_SOURCE_DIR) + "/" + std::string(header));
    if (!file.is_open()) {
        return lines;
    }
    // Set once the file opens, so a header without examples differs from one that cannot be read.
    lines.read = true;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (std::optional<HeaderExample> example = ParseExampleLine(line, number)) {
            lines.examples.push_back(std::move(*example));
        } else if (LooksLikeExample(line)) {
            lines.unreadable.push_back(std::to_string(number) + ": " + line);
        }
    }
    return lines;
}

std::vector<std::string> ProjectHeaders() {
    namespace fs = std::filesystem;
    const fs::path root(KORVELINE_SOURCE_DIR);
    std::vector<std::string> headers;
    std::error_code error;
    // An error ends the walk, and the headers found up to then are returned.
    for (auto entry = fs::recursive_directory_iterator(root, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory() && (name.starts_with("build") || name.starts_with("."))) {
            // This must come before the increment, which would otherwise enter the folder.
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() && entry->path().extension() == ".h") {
            headers.push_back(entry->path().lexically_relative(root).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(headers.begin(), headers.end());
    return headers;
}

}  // namespace korveline::testing
