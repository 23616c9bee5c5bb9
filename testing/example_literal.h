#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The C++ literals that header examples write: string literals read into the text they
// stand for, and the scan that steps over a literal so that its quotes, commas and
// brackets are not taken for the line's own.

namespace korveline::testing {

/// `text` without the white space at either end.
std::string_view TrimBlanks(std::string_view text);

/// Where a scan of `text` goes on after `pos`: past the string, character or raw literal
/// that starts there (`"..."`, `'...'`, `R"d(...)d"`), or to the next character; npos when
/// that literal is left open, which ends every scan.
std::size_t NextToken(std::string_view text, std::size_t pos);

/// True when a literal starts at `pos` of `text`.
bool AtLiteral(std::string_view text, std::size_t pos);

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
///   LiteralBytes(R"("a" u8)")          -> nothing
///   Literal16(R"(u"\xD800" u"b")")     -> u"\xD800" u"b"
///   Literal16(R"("\xE2\x82\xAC")")     -> u"\u20AC"
///   Literal16(R"(R"x(a")b)x")")        -> u"a\")b"
std::optional<std::string> LiteralBytes(std::string_view text);
std::optional<std::u16string> Literal16(std::string_view text);

}  // namespace korveline::testing
