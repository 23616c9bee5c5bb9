#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korveline::batch {

/// The text of a cell, a log line or a message as korveline-batch prints it: UTF-8 on one
/// line, where a backslash starts an escape: `\\` a backslash, `\t` tab, `\n` line feed,
/// `\r` carriage return, `\0` NUL, and `\uXXXX` (upper-case hex) any other unit below
/// U+0020 or a lone surrogate. Everything else, surrogate pairs included, is UTF-8.
///   EscapeText(u"a\tb")      -> R"(a\tb)"
///   EscapeText(u"C:\\x")     -> R"(C:\\x)"
///   EscapeText(u"\x1A")      -> R"(\u001A)"
///   EscapeText(u"\xD800z")   -> R"(\uD800z)"
///   EscapeText(u"1\u202F234 €") -> "1\u202F234 €" as UTF-8
std::string EscapeText(std::u16string_view text);

/// A text as a person reads it where a backslash separates a path's folders (messages on
/// Windows): UTF-8 on one line, escaped only where it would break the line, as EscapeText
/// escapes it (`\t`, `\n`, `\r`, `\0`, and `\uXXXX` any other unit below U+0020 or a lone
/// surrogate); a backslash stands for itself, so a name reads as it was typed (and a
/// backslash followed by `t` reads as a tab would).
///   EscapeShownText(u"C:\\work\\a.tsv") -> R"(C:\work\a.tsv)"
///   EscapeShownText(u"a\tb")             -> R"(a\tb)"
///   EscapeShownText(u"\x01\xD800z")      -> R"(\u0001\uD800z)"
std::string EscapeShownText(std::u16string_view text);

/// The UTF-16 text that a TEXT argument stands for: its bytes read as generalized UTF-8
/// (numtext::FromWtf8: the three-byte form of a lone surrogate, in which Windows hands
/// one on, is that surrogate, as in a FILE argument; a byte that is neither reads as
/// U+FFFD) with the escapes of EscapeText undone; nothing when a backslash starts no valid
/// escape. `\u` takes exactly four hex digits of either case and may name any unit, so
/// two surrogates in a row make one character.
///   UnescapeText(R"(a\tb)")          -> u"a\tb"
///   UnescapeText("\xED\xA0\x80")     -> u"\xD800"
///   UnescapeText(R"(\012)")          -> u"\0" "12"
///   UnescapeText(R"(\ud83d\uDE00)")  -> u"\xD83D\xDE00"
///   UnescapeText(R"(x\q)")           -> nothing
///   UnescapeText(R"(\u12)")          -> nothing
///   UnescapeText(R"(end\)")          -> nothing
std::optional<std::u16string> UnescapeText(std::string_view bytes);

}  // namespace korveline::batch
