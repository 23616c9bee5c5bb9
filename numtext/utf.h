#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korveline::numtext {

/// True for a high (leading) surrogate, U+D800 to U+DBFF: the first unit of a pair.
///   IsHighSurrogate(0xD83D) -> true
///   IsHighSurrogate(0xDE00) -> false
constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

/// True for a low (trailing) surrogate, U+DC00 to U+DFFF: the second unit of a pair.
///   IsLowSurrogate(0xDE00) -> true
///   IsLowSurrogate(0xD83D) -> false
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// The value of a hexadecimal digit of either case, 0 to 15; -1 for any other character.
///   HexDigitValue(u'7') -> 7
///   HexDigitValue(u'b') -> 11
///   HexDigitValue(u'F') -> 15
///   HexDigitValue(u'g') -> -1
constexpr int HexDigitValue(char32_t c) {
    if (c >= u'0' && c <= u'9') {
        return static_cast<int>(c - u'0');
    }
    if (c >= u'A' && c <= u'F') {
        return static_cast<int>(c - u'A') + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return static_cast<int>(c - u'a') + 10;
    }
    return -1;
}

/// The most hexadecimal digits HexUnit reads: a UTF-16 unit has 16 bits.
inline constexpr int kMaxHexUnitDigits = 4;

/// The UTF-16 unit written as 1 to kMaxHexUnitDigits hexadecimal digits of either case;
/// nothing when the text is empty, longer, or holds any other character (no sign, no
/// prefix, no blanks).
///   HexUnit("20AC") -> 0x20AC
///   HexUnit("d83d") -> 0xD83D
///   HexUnit("1a")   -> 0x1A
///   HexUnit("12G4") -> nothing
///   HexUnit("")     -> nothing
///   HexUnit("10000") -> nothing
std::optional<char16_t> HexUnit(std::string_view digits);

/// UTF-16 to UTF-8. A lone surrogate, which UTF-8 cannot hold, is written as "?".
///   ToUtf8(u"1\u202F234")   -> "1\xE2\x80\xAF" "234"
///   ToUtf8(u"a\xD800" u"b") -> "a?b"
std::string ToUtf8(std::u16string_view text);

/// UTF-16 to generalized UTF-8 (WTF-8), which holds any UTF-16 text, well-formed or not:
/// as ToUtf8, but a lone surrogate is written as its own three-byte form (ED A0..BF xx),
/// which FromWtf8 reads back. A Windows argument or file name may hold lone surrogates.
///   ToWtf8(u"a\xD800" u"b")    -> "a\xED\xA0\x80" "b"
///   ToWtf8(u"\xDC00")          -> "\xED\xB0\x80"
///   ToWtf8(u"\xD83D\xDE00")    -> "\xF0\x9F\x98\x80"
std::string ToWtf8(std::u16string_view text);

/// Generalized UTF-8 (WTF-8) to UTF-16: as FromUtf8, but the three-byte form of a
/// surrogate reads as that surrogate, so that FromWtf8(ToWtf8(t)) is t for every t.
///   FromWtf8("a\xED\xA0\x80" "b")  -> u"a\xD800" u"b"
///   FromWtf8("\xED\xA0")           -> u"\uFFFD\uFFFD"   (truncated: each byte alone)
///   FromWtf8("\xE2\x82\xAC")       -> u"\u20AC"
std::u16string FromWtf8(std::string_view bytes);

/// One UTF-8 sequence: its length in bytes and the code point it encodes; nothing for an
/// ill-formed one.
struct Utf8Sequence {
    std::size_t length;
    std::optional<char32_t> code_point;
};

/// The sequence at the start of `bytes` (not empty), by the one rule of well-formed UTF-8:
/// no overlong form, no encoded surrogate, nothing above U+10FFFF. An ill-formed start is
/// its maximal part that could begin a valid sequence, or else its first byte.
///   Utf8SequenceAt("\xE2\x82\xAC!") -> 3, 0x20AC
///   Utf8SequenceAt("A")            -> 1, 0x41
///   Utf8SequenceAt("\xE2\x82" "A")  -> 2, nothing   (truncated)
///   Utf8SequenceAt("\xC0\xAF")      -> 1, nothing   (overlong: each byte alone)
///   Utf8SequenceAt("\xED\xA0\x80")  -> 1, nothing   (an encoded surrogate)
Utf8Sequence Utf8SequenceAt(std::string_view bytes);

/// The length of the longest prefix of `bytes` that does not end inside a sequence that
/// the bytes after it could complete: a well-formed start of a sequence that is cut off at
/// the end (Utf8SequenceAt: nothing, as long as the rest) waits for them; every other byte
/// is whole, an ill-formed one too. A text that arrives in pieces reads as the whole
/// text does when each piece is read up to this length and the rest kept for the next.
///   WholeSequencesLength("a\xE2\x82")       -> 1   (the first two bytes of the euro sign)
///   WholeSequencesLength("a\xE2\x82\xAC")   -> 4
///   WholeSequencesLength("\xF0\x9F\x98")    -> 0
///   WholeSequencesLength("\xE2\x82" "A")     -> 3   (cut off before the A: ill-formed)
///   WholeSequencesLength("a\x82")           -> 2   (a continuation byte without a start)
///   WholeSequencesLength("")               -> 0
std::size_t WholeSequencesLength(std::string_view bytes);

/// UTF-8 to UTF-16. Each invalid or truncated sequence reads as U+FFFD: one for each
/// maximal part that could begin a valid sequence, one for each other byte (overlong
/// forms, encoded surrogates and values above U+10FFFF are invalid).
///   FromUtf8("\xE2\x82\xAC")  -> u"\u20AC"
///   FromUtf8("\xE2\x82" "A")   -> u"\uFFFD" u"A"   (truncated)
///   FromUtf8("\xC0\xAF")      -> u"\uFFFD\uFFFD"  (overlong)
std::u16string FromUtf8(std::string_view text);

}  // namespace korveline::numtext
