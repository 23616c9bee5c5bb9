#include "testing/example_line.h"

#include <cctype>
#include <cstddef>

#include "testing/example_literal.h"

namespace korveline::testing {
namespace {

// Splits `text` at the commas outside literals and brackets.
std::vector<std::string> SplitTopLevel(std::string_view text) {
    std::vector<std::string> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); i = NextToken(text, i)) {
        const char c = text[i];
        if (AtLiteral(text, i)) {
            continue;
        }
        if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.emplace_back(TrimBlanks(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    const std::string_view last = TrimBlanks(text.substr(start));
    if (!last.empty() || !parts.empty()) {
        parts.emplace_back(last);
    }
    return parts;
}

// The position of the ")" that closes the "(" at `open`, or npos.
std::size_t MatchingParen(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); i = NextToken(text, i)) {
        if (AtLiteral(text, i)) {
            continue;
        }
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Splits a trailing note off `result`: "(...)" closing the text, after two blanks, or
// after one blank when it begins with a letter.
void SplitNote(std::string_view result, HeaderExample& example) {
    result = TrimBlanks(result);
    example.result = std::string(result);
    if (result.empty() || result.back() != ')') {
        return;
    }
    // Find the "(" that the final ")" closes, outside literals.
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < result.size(); i = NextToken(result, i)) {
        if (result[i] == '(' && !AtLiteral(result, i)
            && MatchingParen(result, i) == result.size() - 1) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos || open < 2 || result[open - 1] != ' ') {
        return;
    }
    const bool two_blanks = result[open - 2] == ' ';
    const bool word =
        open + 1 < result.size() && std::isalpha(static_cast<unsigned char>(result[open + 1]));
    if (!two_blanks && !word) {
        return;
    }
    example.note = std::string(result.substr(open + 1, result.size() - open - 2));
    example.result = std::string(TrimBlanks(result.substr(0, open)));
}

// A comment line ("///") cut at its start: the text after the mark and the blanks that
// follow it, how many blanks those were, and where the name that starts the text ends
// (0 when none does or no "(" follows it).
struct CommentLine {
    std::string_view rest;
    std::size_t blanks = 0;
    std::size_t name_end = 0;
};

std::optional<CommentLine> ReadCommentLine(std::string_view line) {
    std::string_view rest = TrimBlanks(line);
    if (rest.substr(0, 3) != "///") {
        return std::nullopt;
    }
    CommentLine comment;
    rest.remove_prefix(3);
    while (comment.blanks < rest.size()
           && std::isspace(static_cast<unsigned char>(rest[comment.blanks]))) {
        ++comment.blanks;
    }
    comment.rest = TrimBlanks(rest);
    std::size_t name_end = 0;
    while (name_end < comment.rest.size()
           && (std::isalnum(static_cast<unsigned char>(comment.rest[name_end]))
               || comment.rest[name_end] == '_')) {
        ++name_end;
    }
    if (name_end < comment.rest.size() && comment.rest[name_end] == '(') {
        comment.name_end = name_end;
    }
    return comment;
}

}  // namespace

std::optional<HeaderExample> ParseExampleLine(std::string_view line, int number) {
    const std::optional<CommentLine> comment = ReadCommentLine(line);
    if (!comment || comment->name_end == 0) {
        return std::nullopt;
    }
    const std::string_view rest = comment->rest;
    const std::size_t name_end = comment->name_end;
    const std::size_t close = MatchingParen(rest, name_end);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view after = TrimBlanks(rest.substr(close + 1));
    if (after.substr(0, 2) != "->") {
        return std::nullopt;
    }
    HeaderExample example;
    example.line = number;
    example.text = std::string(line);
    example.name = std::string(rest.substr(0, name_end));
    example.args = SplitTopLevel(rest.substr(name_end + 1, close - name_end - 1));
    SplitNote(after.substr(2), example);
    example.fields = SplitTopLevel(example.result);
    return example;
}

bool LooksLikeExample(std::string_view line) {
    const std::optional<CommentLine> comment = ReadCommentLine(line);
    return comment && (comment->name_end > 0 || comment->blanks >= 2)
           && comment->rest.find("->") != std::string_view::npos;
}

std::vector<std::string> SplitList(std::string_view text) {
    return SplitTopLevel(text);
}

}  // namespace korveline::testing
