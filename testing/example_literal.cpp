/*
 * Scans text for C++ literals and reads sequences of string literals into the text they stand for.
 * NextToken and AtLiteral let a caller walk a line without looking inside its literals; they only
 * find where a literal ends. LiteralBytes and Literal16 go further: both pass through LiteralsOf
 * to ReadLiterals, which decodes prefixes, escapes and suffixes and builds the byte and the UTF-16
 * reading in one pass. No state is kept between calls.
 */
#include "testing/example_literal.h"

#include <cctype>
#include <cstdlib>

#include "numtext/utf.h"

namespace korveline::testing {

// The result is a view into the caller's storage and is empty for text that is all white space.
// The casts matter because std::isspace is undefined for negative char values.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

namespace {

// The end of the quoted literal ('...' or "...") that starts at `pos`, or npos when it is
// not closed; a backslash hides the character after it.
std::size_t SkipString(std::string_view text, std::size_t pos) {
    // In "a\"b" the backslash at index 2 moves i past the quote at 3, so the closing quote is
    // found at 5 and the result is 6.
    const char quote = text[pos];
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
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
    // An R that ends a longer name does not start a raw literal; a u or an 8 before it is accepted
    // as the end of a prefix.
    return std::isalnum(static_cast<unsigned char>(before)) == 0 || before == 'u' || before == '8';
}

// The end of the raw literal R"d(...)d" that starts at `pos` (at the R).
std::size_t SkipRaw(std::string_view text, std::size_t pos) {
    const std::size_t open = text.find('(', pos + 2);
    if (open == std::string_view::npos) {
        return open;
    }
    // The delimiter is part of the closing mark: in R"x(a")b)x" the inner ") does not end the
    // literal, because only )x" does.
    const std::string close = ")" + std::string(text.substr(pos + 2, open - pos - 2)) + "\"";
    const std::size_t end = text.find(close, open + 1);
    return end == std::string_view::npos ? end : end + close.size();
}

}  // namespace

std::size_t NextToken(std::string_view text, std::size_t pos) {
    // The raw check comes before the quote check: stepping over the R alone would make R"(a"b)"
    // look like an ordinary string that ends at its inner quote. The position must lie inside the
    // text.
    if (text[pos] == 'R' && StartsRaw(text, pos)) {
        return SkipRaw(text, pos);
    }
    if (text[pos] == '"' || text[pos] == '\'') {
        return SkipString(text, pos);
    }
    return pos + 1;
}

bool AtLiteral(std::string_view text, std::size_t pos) {
    // The shortest closed literal has two characters and an open one gives npos, so only an
    // ordinary character moves the scan by exactly one.
    return NextToken(text, pos) != pos + 1;
}

namespace {

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads the literals of `text` into `wide` (for Literal16) and `narrow` (for
// LiteralBytes); false when the text is not a sequence of literals.
bool ReadLiterals(std::string_view text, std::u16string& wide, std::string& narrow) {
    std::size_t i = 0;
    bool any = false;
    // Plain text waiting to be read as UTF-8 into `wide`.
    std::string pending;
    // Bytes are decoded together rather than one by one, because a character may be spread over
    // several escapes: "\xE2\x82\xAC" must become the single unit U+20AC.
    auto flush = [&] {
        wide += numtext::FromUtf8(pending);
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
        // Tested before the single u, which would otherwise match and leave the 8 to be rejected.
        if (text.substr(i, 2) == "u8") {
            i += 2;
        } else if (text[i] == 'u') {
            wide_piece = true;
            ++i;
        }
        if (i == text.size()) {  // a prefix with no literal after it
            return false;
        }
        if (text[i] == 'R') {
            const std::size_t end = SkipRaw(text, i);
            if (end == std::string_view::npos) {
                return false;
            }
            const std::size_t open = text.find('(', i);
            const std::size_t delimiter = open - i - 2;
            // From the "(" to the end there are the body, two parentheses, the closing quote and
            // the delimiter. For R"x(a")b)x" the end is 11, open is 3 and the delimiter has 1
            // character, so the body has 11 - 3 - 3 - 1 = 4: a")b.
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
                // Moves to the character after the backslash; a text that ends here has an open
                // literal.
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
                            // Earlier plain text has to be decoded first to keep the order. The
                            // unit is then added directly, so a lone surrogate such as 0xD800 does
                            // not pass through UTF-8.
                            flush();
                            wide += static_cast<char16_t>(code);
                        } else {
                            pending += static_cast<char>(code);
                        }
                        narrow += static_cast<char>(code);
                        // Goes on with the next character of the piece and skips the UTF-8 step
                        // below, which would turn the byte 0xE2 into the two bytes 0xC3 0xA2.
                        continue;
                    }
                    case 'u': {
                        const std::optional<char16_t> unit =
                            i + 4 <= text.size() ? numtext::HexUnit(text.substr(i, 4))
                                                 : std::nullopt;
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
                        code = static_cast<char32_t>(e - '0');
                        // Up to two more digits follow the first: \012 gives 0, then 1, then 1 * 8
                        // + 2 = 10, a newline. In "\0" "12" the closing quote ends the escape, so
                        // 12 stays text.
                        for (int k = 0;
                             k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k) {
                            code = code * 8 + static_cast<char32_t>(text[i++] - '0');
                        }
                        break;
                    }
                }
                // Every code here is below U+10000 (four hex digits, three octal).
                const std::string utf8 =
                    numtext::ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
                pending += utf8;
                narrow += utf8;
            }
            // The loop stops at the closing quote or at the end of the text; the latter means the
            // literal was never closed.
            if (i == text.size()) {
                return false;
            }
            ++i;
        } else {
            return false;
        }
        // The longer suffix is tried first, since taking only the s would leave a v that starts no
        // literal.
        if (text.substr(i, 2) == "sv") {
            i += 2;
        } else if (i < text.size() && text[i] == 's') {
            ++i;
        }
        any = true;
    }
    flush();
    // Still false for empty text, so no literal at all differs from "", which reads as an empty
    // string.
    return any;
}

// A sequence of literals read both ways.
struct Literals {
    std::u16string wide;
    std::string narrow;
};

std::optional<Literals> LiteralsOf(std::string_view text) {
    Literals literals;
    // A failed read may leave both strings partly filled; they are dropped here, so callers get a
    // whole result or nothing.
    if (!ReadLiterals(TrimBlanks(text), literals.wide, literals.narrow)) {
        return std::nullopt;
    }
    return literals;
}

}  // namespace

std::optional<std::string> LiteralBytes(std::string_view text) {
    const std::optional<Literals> literals = LiteralsOf(text);
    return literals ? std::optional(literals->narrow) : std::nullopt;
}

std::optional<std::u16string> Literal16(std::string_view text) {
    const std::optional<Literals> literals = LiteralsOf(text);
    return literals ? std::optional(literals->wide) : std::nullopt;
}

}  // namespace korveline::testing
