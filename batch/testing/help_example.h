#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace korveline::batch::testing {

/// The example that korveline-batch's help gives: a command line after a shell's prompt,
/// then lines that it prints, each indented by two blanks ("..." for lines left out).
struct HelpExample {
    std::string heading;             ///< the line before the command
    std::vector<std::string> words;  ///< the command line after the prompt, word by word
    std::vector<std::string> shown;  ///< the lines shown printed, without their indent
};

/// The example of `help` whose command line starts with two blanks and `prompt` ("$ ");
/// no words when there is none.
inline HelpExample FindHelpExample(const std::vector<std::string>& help, std::string_view prompt) {
    HelpExample example;
    const std::string start = "  " + std::string(prompt);
    auto line = help.begin();
    while (line != help.end() && line->rfind(start, 0) != 0) {
        ++line;
    }
    if (line == help.end()) {
        return example;
    }
    if (line != help.begin()) {
        example.heading = *(line - 1);
    }
    std::istringstream words(line->substr(start.size()));
    for (std::string word; words >> word;) {
        example.words.push_back(word);
    }
    for (++line; line != help.end() && line->rfind("  ", 0) == 0; ++line) {
        if (*line != "  ...") {
            example.shown.push_back(line->substr(2));
        }
    }
    return example;
}

/// The lines that `example` shows printed but that are not among `printed`.
inline std::vector<std::string> NotPrinted(const HelpExample& example,
                                           const std::vector<std::string>& printed) {
    std::vector<std::string> missing;
    for (const std::string& line : example.shown) {
        if (std::find(printed.begin(), printed.end(), line) == printed.end()) {
            missing.push_back(line);
        }
    }
    return missing;
}

}  // namespace korveline::batch::testing
