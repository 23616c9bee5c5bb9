/*
 * Reads the example lines in a header's doc comments and hands them to checks chosen by function
 * name. Scanners that step over string, character and raw literals split a line into name,
 * arguments, result and note, so commas and brackets inside quotes do not count. A check can then
 * turn those pieces into values with the literal, number and settings readers at the end. Those
 * readers return an empty optional for text they cannot read; Units, Bytes and Value instead
 * record a test failure and go on with an empty or zero value.
 */
#include "numtext/testing/header_examples.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "numtext/testing/example_settings.h"
#include "numtext/utf.h"

namespace korveline::numtext::testing {

namespace {

// The casts matter: std::isspace is undefined for negative values other than EOF, and the bytes of
// non-ASCII UTF-8 text are negative where char is signed.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The end of the literal or bracketed group that starts at `pos`, or npos when it is not
// closed. Quotes hide brackets; raw literals hide everything up to their end.
std::size_t SkipString(std::string_view text, std::size_t pos) {
    const char quote = text[pos];
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        // Steps over the escaped character as well, so an escaped quote does not end the literal.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == quote) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// True when a raw literal, R"d(...)d", starts at `pos` (plain, u or u8).
bool StartsRaw(std::string_view text, std::size_t pos) {
    if (text.substr(pos, 2) != "R\"") {
        return false;
    }
    if (pos == 0) {
        return true;
    }
    const char before = text[pos - 1];
    // An R after another letter or digit ends an identifier and is no raw prefix; 'u' and '8' are
    // let through for uR and u8R.
    return std::isalnum(static_cast<unsigned char>(before)) == 0 || before == 'u' || before == '8';
}

// The end of the raw literal R"d(...)d" that starts at `pos` (at the R).
std::size_t SkipRaw(std::string_view text, std::size_t pos) {
    const std::size_t open = text.find('(', pos + 2);
    if (open == std::string_view::npos) {
        return open;
    }
    // The delimiter is what stands between the quote and the bracket. For R"x(a)b)x" the end mark
    // is )x", so the first ) does not close the literal.
    const std::string close = ")" + std::string(text.substr(pos + 2, open - pos - 2)) + "\"";
    const std::size_t end = text.find(close, open + 1);
    return end == std::string_view::npos ? end : end + close.size();
}

// Where the scan of `text` goes on after `pos`: past the literal that starts there, or
// to the next character; npos when that literal is left open, which ends every scan.
std::size_t Next(std::string_view text, std::size_t pos) {
    // Raw literals are caught at the R, before the scan reaches the quote. Read as an ordinary
    // string, a raw body with quotes or backslashes could end in the wrong place.
    if (text[pos] == 'R' && StartsRaw(text, pos)) {
        return SkipRaw(text, pos);
    }
    if (text[pos] == '"' || text[pos] == '\'') {
        return SkipString(text, pos);
    }
    return pos + 1;
}

// A literal takes at least two characters, so Next gives pos + 1 only for an ordinary character.
// An unclosed literal gives npos and so counts as a literal too.
bool AtLiteral(std::string_view text, std::size_t pos) {
    return Next(text, pos) != pos + 1;
}

// Splits `text` at the commas outside literals and brackets.
std::vector<std::string> SplitTopLevel(std::string_view text) {
    std::vector<std::string> parts;
    int depth = 0;
    std::size_t start = 0;
    // The loop header does the moving, so the continue below passes over a whole literal in one
    // step; npos ends the loop.
    for (std::size_t i = 0; i < text.size(); i = Next(text, i)) {
        const char c = text[i];
        if (AtLiteral(text, i)) {
            continue;
        }
        // One depth serves the three bracket kinds. The text f(1, 2), "a,b" gives two parts: its
        // first comma is at depth 1 and its last is inside a literal.
        if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.emplace_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    // Empty text gives no parts, so a call without arguments has an empty list; after a comma the
    // last part is kept even when it is empty.
    const std::string_view last = Trim(text.substr(start));
    if (!last.empty() || !parts.empty()) {
        parts.emplace_back(last);
    }
    return parts;
}

// The position of the ")" that closes the "(" at `open`, or npos.
std::size_t MatchingParen(std::string_view text, std::size_t open) {
    // Only round brackets count here. The "(" at open brings the depth to 1, and the ")" that
    // takes it back to 0 is the match.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); i = Next(text, i)) {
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
    result = Trim(result);
    // Set first, so the early returns below leave the whole text as the result and the note
    // untouched.
    example.result = std::string(result);
    if (result.empty() || result.back() != ')') {
        return;
    }
    // Find the "(" that the final ")" closes, outside literals.
    std::size_t open = std::string_view::npos;
    // The first bracket whose partner is the last character wins. In f(1)  (exact) the bracket
    // after f closes too early and is passed over.
    for (std::size_t i = 0; i < result.size(); i = Next(result, i)) {
        if (result[i] == '(' && !AtLiteral(result, i)
            && MatchingParen(result, i) == result.size() - 1) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos || open < 2 || result[open - 1] != ' ') {
        return;
    }
    // So 2.5 (ties to even) is split into result and note, while 2.5 (3) stays whole: after one
    // blank a digit does not start a note.
    const bool two_blanks = result[open - 2] == ' ';
    const bool word =
        open + 1 < result.size() && std::isalpha(static_cast<unsigned char>(result[open + 1]));
    if (!two_blanks && !word) {
        return;
    }
    example.note = std::string(result.substr(open + 1, result.size() - open - 2));
    example.result = std::string(Trim(result.substr(0, open)));
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads the literals of `text` into `wide` (for Literal16) and `narrow` (for
// LiteralBytes); false when the text is not a sequence of literals.
bool ReadLiterals(std::string_view text, std::u16string& wide, std::string& narrow) {
    // Each turn of the outer loop reads one literal, so adjacent literals are joined as in C++. On
    // false the outputs may hold part of the text; LiteralsOf then discards them.
    std::size_t i = 0;
    bool any = false;
    // Plain text waiting to be read as UTF-8 into `wide`.
    std::string pending;
    // Bytes are gathered before conversion because a multi-byte character arrives one byte at a
    // time and has to be converted whole.
    auto flush = [&] {
        wide += FromUtf8(pending);
        pending.clear();
    };
    while (true) {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        if (i == text.size()) {
            break;
        }
        bool wide_piece = false;
        // The test for u8 comes before the one for u; otherwise the 8 would be left in front of
        // the quote and the literal refused.
        if (text.substr(i, 2) == "u8") {
            i += 2;
        } else if (text[i] == 'u') {
            wide_piece = true;
            ++i;
        }
        if (text[i] == 'R') {
            const std::size_t end = SkipRaw(text, i);
            if (end == std::string_view::npos) {
                return false;
            }
            const std::size_t open = text.find('(', i);
            const std::size_t delimiter = open - i - 2;
            // end lies past the closing bracket, delimiter and quote. For R"x(ab)x" at i = 0, open
            // is 3, the delimiter is 1 long and end is 9, so the body has 9 - 3 - 3 - 1 = 2
            // characters.
            const std::string_view body = text.substr(open + 1, end - open - 3 - delimiter);
            pending += body;
            narrow += body;
            i = end;
        } else if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] != '\\') {
                    pending += text[i];
                    narrow += text[i];
                    ++i;
                    continue;
                }
                if (++i == text.size()) {
                    return false;
                }
                const char e = text[i++];
                char32_t code = 0;
                switch (e) {
                    case 'a':
                        code = '\a';
                        break;
                    case 'b':
                        code = '\b';
                        break;
                    case 'f':
                        code = '\f';
                        break;
                    case 'n':
                        code = '\n';
                        break;
                    case 'r':
                        code = '\r';
                        break;
                    case 't':
                        code = '\t';
                        break;
                    case 'v':
                        code = '\v';
                        break;
                    case '\\':
                    case '"':
                    case '\'':
                    case '?':
                        code = static_cast<unsigned char>(e);
                        break;
                    case 'x': {
                        // Takes as many hex digits as follow, as C++ does, and needs at least one.
                        const std::size_t start = i;
                        while (i < text.size() && IsHexDigit(text[i])) {
                            ++i;
                        }
                        if (i == start) {
                            return false;
                        }
                        code = static_cast<char32_t>(std::strtoul(
                            std::string(text.substr(start, i - start)).c_str(), nullptr, 16));
                        // One code unit of the piece's kind.
                        if (wide_piece) {
                            // Text gathered earlier must reach wide before this unit, or the order
                            // would change. The unit itself skips the UTF-8 step, so even a lone
                            // surrogate is stored as written.
                            flush();
                            wide += static_cast<char16_t>(code);
                        } else {
                            // Bytes escaped one by one, such as \xE2\x82\xAC, collect here and are
                            // converted together.
                            pending += static_cast<char>(code);
                        }
                        narrow += static_cast<char>(code);
                        // Goes on with the loop over this literal, past the ToUtf8 step that the
                        // other escapes share.
                        continue;
                    }
                    case 'u': {
                        const std::optional<char16_t> unit =
                            i + 4 <= text.size() ? HexUnit(text.substr(i, 4)) : std::nullopt;
                        if (!unit) {
                            return false;
                        }
                        i += 4;
                        code = *unit;
                        break;
                    }
                    default: {
                        if (e < '0' || e > '7') {
                            return false;
                        }
                        // Reads up to three octal digits: \101 is (1 * 8 + 0) * 8 + 1 = 65, and \0
                        // alone is NUL.
                        code = static_cast<char32_t>(e - '0');
                        for (int k = 0;
                             k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k) {
                            code = code * 8 + static_cast<char32_t>(text[i++] - '0');
                        }
                        break;
                    }
                }
                // Every code here is below U+10000 (four hex digits, three octal).
                const std::string utf8 = ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
                pending += utf8;
                narrow += utf8;
            }
            if (i == text.size()) {
                return false;
            }
            ++i;
        } else {
            return false;
        }
        // The suffix sv is tested before s, or the v would be taken for the start of another
        // literal and refused.
        if (text.substr(i, 2) == "sv") {
            i += 2;
        } else if (i < text.size() && text[i] == 's') {
            ++i;
        }
        // Tells an empty literal, which is valid, from text that holds no literal at all.
        any = true;
    }
    flush();
    return any;
}

// A sequence of literals read both ways.
struct Literals {
    std::u16string wide;
    // A \x escape adds one byte here, the low eight bits of its value, whatever the literal's
    // prefix.
    std::string narrow;
};

std::optional<Literals> LiteralsOf(std::string_view text) {
    Literals literals;
    if (!ReadLiterals(Trim(text), literals.wide, literals.narrow)) {
        return std::nullopt;
    }
    return literals;
}

// A small recursive-descent reader for NumberOf.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // Sum, Product, Unary and Literal go down the precedence levels, all moving pos_ forward. Text
    // left over at the end, as in 1 2, makes the whole unreadable.
    std::optional<ExampleNumber> Read() {
        std::optional<ExampleNumber> value = Sum();
        Skip();
        if (!value || pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    using Kind = ExampleNumber::Kind;

    static ExampleNumber Combine(const ExampleNumber& a, const ExampleNumber& b, char op) {
        ExampleNumber r;
        // The wider kind wins, as in C++ arithmetic, so 1e15L + 1 is added as long double.
        // std::max needs the enumerators in the order integer, double, long double.
        r.kind = std::max(a.kind, b.kind);
        if (r.kind == Kind::kInteger) {
            // Integers are divided as integers, so 7 / 2 is 3.
            const auto x = static_cast<long long>(a.value);
            const auto y = static_cast<long long>(b.value);
            const long long v = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
            r.value = static_cast<long double>(v);
        } else if (r.kind == Kind::kDouble) {
            // Narrowing first makes 0.1 + 0.2 round as a sum of doubles; a long double sum would
            // keep more bits.
            const auto x = static_cast<double>(a.value);
            const auto y = static_cast<double>(b.value);
            r.value = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
        } else {
            const long double x = a.value;
            const long double y = b.value;
            r.value = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
        }
        return r;
    }

    void Skip() {
        while (pos_ < text_.size() && text_[pos_] == ' ') {
            ++pos_;
        }
    }

    bool Take(char c) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Operands of `operand` joined by the operators in `ops`, left to right.
    std::optional<ExampleNumber> Chain(std::string_view ops,
                                       std::optional<ExampleNumber> (NumberReader::*operand)()) {
        // Combining from the left makes 10 - 3 - 2 equal 7 - 2 = 5. An unreadable operand empties
        // left, which ends the loop.
        std::optional<ExampleNumber> left = (this->*operand)();
        while (left) {
            Skip();
            // Another character, such as a closing bracket or a comma, is left for the caller to
            // take.
            if (pos_ == text_.size() || ops.find(text_[pos_]) == std::string_view::npos) {
                break;
            }
            const char op = text_[pos_++];
            const std::optional<ExampleNumber> right = (this->*operand)();
            left = right ? std::optional(Combine(*left, *right, op)) : std::nullopt;
        }
        return left;
    }

    // Operands are whole products, so 1 + 2 * 3 is 7.
    std::optional<ExampleNumber> Sum() { return Chain("+-", &NumberReader::Product); }

    std::optional<ExampleNumber> Product() { return Chain("*/", &NumberReader::Unary); }

    std::optional<ExampleNumber> Unary() {
        if (Take('-')) {
            std::optional<ExampleNumber> value = Unary();
            if (value) {
                value->value = -value->value;
            }
            return value;
        }
        if (Take('(')) {
            std::optional<ExampleNumber> value = Sum();
            return Take(')') ? value : std::nullopt;
        }
        Skip();
        // Tested before Literal, which would take the letters of the name for a malformed number.
        // The name with its bracket is 10 characters long.
        if (text_.substr(pos_, 10) == "nextafter(") {
            pos_ += 10;
            const std::optional<ExampleNumber> from = Sum();
            if (!Take(',')) {
                return std::nullopt;
            }
            const std::optional<ExampleNumber> to = Sum();
            if (!from || !to || !Take(')')) {
                return std::nullopt;
            }
            // Both arguments are narrowed to double, so the step is one double step even when they
            // are written as long double.
            return ExampleNumber{Kind::kDouble, std::nextafter(static_cast<double>(from->value),
                                                               static_cast<double>(to->value))};
        }
        return Literal();
    }

    std::optional<ExampleNumber> Literal() {
        const std::size_t start = pos_;
        // A sign belongs to the literal only right after an exponent letter: 1E-400 is one
        // literal, but 1-400 is a difference. After 0x an e is a digit, so 0xe+1 is a sum.
        while (pos_ < text_.size()
               && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'
                   || ((text_[pos_] == '+' || text_[pos_] == '-') && pos_ > start
                       && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E')
                       && text_.substr(start, 2) != "0x"))) {
            ++pos_;
        }
        std::string literal(text_.substr(start, pos_ - start));
        if (literal.empty()) {
            return std::nullopt;
        }
        ExampleNumber number;
        char* end = nullptr;
        // Hex is handled first, since its digits may include e or E, which the next test takes as
        // the mark of a real number.
        if (literal.size() > 2 && (literal[1] == 'x' || literal[1] == 'X')) {
            number.value = static_cast<long double>(std::strtoull(literal.c_str(), &end, 16));
        } else if (literal.find_first_of(".eE") == std::string::npos) {
            number.value = static_cast<long double>(std::strtoull(literal.c_str(), &end, 10));
        } else if (literal.back() == 'L' || literal.back() == 'l') {
            // The suffix is removed because strtold stops at it, and the end check below would
            // then refuse the literal. strtold keeps the precision that strtod would round away.
            literal.pop_back();
            number.kind = Kind::kLongDouble;
            number.value = std::strtold(literal.c_str(), &end);
        } else {
            number.kind = Kind::kDouble;
            number.value = std::strtod(literal.c_str(), &end);
        }
        // Characters that the conversion did not use, as in 2.5x, make the literal unreadable.
        if (end != literal.c_str() + literal.size()) {
            return std::nullopt;
        }
        return number;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A comment line that looks like an example: "///", blanks, a name, "(" and later "->".
bool LooksLikeExample(std::string_view line) {
    // Looser than ParseExampleLine: the bracket need not close, and the arrow may stand anywhere
    // in the line. A line that passes here but not there is reported instead of being skipped in
    // silence.
    std::string_view rest = Trim(line);
    if (rest.substr(0, 3) != "///") {
        return false;
    }
    rest = Trim(rest.substr(3));
    std::size_t name_end = 0;
    while (name_end < rest.size()
           && (std::isalnum(static_cast<unsigned char>(rest[name_end])) || rest[name_end] == '_')) {
        ++name_end;
    }
    return name_end > 0 && name_end < rest.size() && rest[name_end] == '('
           && rest.find("->") != std::string_view::npos;
}

// The examples of `header`, and the lines that look like examples but cannot be read.
bool ReadExamples(std::string_view header, std::vector<HeaderExample>& examples,
                  std::vector<std::string>& unreadable) {
    // The header path is relative to KORVELINE_SOURCE_DIR, so the sources must be present when the
    // test runs.
    std::ifstream file(std::string(KORVELINE_SOURCE_DIR) + "/" + std::string(header));
    if (!file.is_open()) {
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // The strict reading goes first; only a line it refuses is tested for looking like an
        // example.
        if (std::optional<HeaderExample> example = ParseExampleLine(line, number)) {
            examples.push_back(std::move(*example));
        } else if (LooksLikeExample(line)) {
            unreadable.push_back(std::to_string(number) + ": " + line);
        }
    }
    return true;
}

}  // namespace

std::optional<HeaderExample> ParseExampleLine(std::string_view line, int number) {
    std::string_view rest = Trim(line);
    if (rest.substr(0, 3) != "///") {
        return std::nullopt;
    }
    rest = Trim(rest.substr(3));
    std::size_t name_end = 0;
    while (name_end < rest.size()
           && (std::isalnum(static_cast<unsigned char>(rest[name_end])) || rest[name_end] == '_')) {
        ++name_end;
    }
    if (name_end == 0 || name_end >= rest.size() || rest[name_end] != '(') {
        return std::nullopt;
    }
    const std::size_t close = MatchingParen(rest, name_end);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view after = Trim(rest.substr(close + 1));
    // Only blanks may stand between the bracket and the arrow, so prose that merely mentions a
    // call is passed over.
    if (after.substr(0, 2) != "->") {
        return std::nullopt;
    }
    HeaderExample example;
    example.line = number;
    example.text = std::string(line);
    example.name = std::string(rest.substr(0, name_end));
    // For ParseReal(u"2,5", comma) this gives two arguments, u"2,5" and comma, since the comma in
    // the literal does not split.
    example.args = SplitTopLevel(rest.substr(name_end + 1, close - name_end - 1));
    SplitNote(after.substr(2), example);
    // Has to follow SplitNote, so that the fields come from the result without its note.
    example.fields = SplitTopLevel(example.result);
    return example;
}

std::vector<HeaderExample> ReadHeaderExamples(std::string_view header) {
    std::vector<HeaderExample> examples;
    std::vector<std::string> unreadable;
    // A header that cannot be opened gives an empty list here, and unreadable lines are dropped;
    // CheckHeaderExamples reports both as failures.
    ReadExamples(header, examples, unreadable);
    return examples;
}

std::vector<std::string> SplitList(std::string_view text) {
    return SplitTopLevel(text);
}

void CheckHeaderExamples(std::string_view header,
                         const std::map<std::string, ExampleChecker, std::less<>>& checks) {
    std::vector<HeaderExample> examples;
    std::vector<std::string> unreadable;
    // A failed ASSERT_TRUE returns from the function at once, which needs a void return type.
    ASSERT_TRUE(ReadExamples(header, examples, unreadable)) << "cannot read " << header;
    // Without this, a header that had lost its examples would pass with nothing tested.
    EXPECT_FALSE(examples.empty()) << "no examples in " << header;
    for (const std::string& line : unreadable) {
        ADD_FAILURE() << header << ":" << line << ": looks like an example but is none";
    }
    for (const HeaderExample& example : examples) {
        std::ostringstream where;
        where << header << ":" << example.line << ": " << example.text;
        // Failures recorded inside the check also show this example's header, line number and
        // text, as long as the trace is in scope.
        SCOPED_TRACE(where.str());
        const auto check = checks.find(example.name);
        if (check == checks.end()) {
            ADD_FAILURE() << "no check for the examples of " << example.name;
            continue;
        }
        // Compared before the call, so a check can index args up to the count it was registered
        // with.
        if (example.args.size() != check->second.arguments) {
            ADD_FAILURE() << example.name << " takes " << check->second.arguments
                          << " arguments, not " << example.args.size();
            continue;
        }
        check->second.check(example);
    }
}

std::optional<std::string> LiteralBytes(std::string_view text) {
    const std::optional<Literals> literals = LiteralsOf(text);
    return literals ? std::optional(literals->narrow) : std::nullopt;
}

std::optional<std::u16string> Literal16(std::string_view text) {
    const std::optional<Literals> literals = LiteralsOf(text);
    return literals ? std::optional(literals->wide) : std::nullopt;
}

std::optional<ExampleNumber> NumberOf(std::string_view text) {
    return NumberReader(Trim(text)).Read();
}

std::u16string Units(std::string_view literal) {
    const std::optional<std::u16string> units = Literal16(literal);
    // EXPECT_TRUE records the failure without stopping the test, so the caller still gets a
    // string, an empty one.
    EXPECT_TRUE(units.has_value()) << "not a literal: " << literal;
    return units.value_or(u"");
}

std::string Bytes(std::string_view literal) {
    const std::optional<std::string> bytes = LiteralBytes(literal);
    EXPECT_TRUE(bytes.has_value()) << "not a literal: " << literal;
    return bytes.value_or("");
}

long double Value(std::string_view number) {
    const std::optional<ExampleNumber> value = NumberOf(number);
    EXPECT_TRUE(value.has_value()) << "not a number: " << number;
    // 0 is returned after the recorded failure, so a caller may see a second mismatch that follows
    // from the first.
    return value ? value->value : 0;
}

// Maps the names that examples write as arguments, such as point or de_DE, to settings; another
// name gives nothing.
std::optional<TFormatSettings> SettingsNamed(std::string_view name) {
    if (name == "point") {
        return PointSettings();
    }
    if (name == "comma") {
        return CommaSettings();
    }
    if (name == "en_US") {
        return EnUsSettings();
    }
    if (name == "de_DE") {
        return DeDeSettings();
    }
    return std::nullopt;
}

}  // namespace korveline::numtext::testing
