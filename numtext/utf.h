#pragma once

#include <string>
#include <string_view>

namespace korveline::numtext {

/// UTF-16 to UTF-8. A lone surrogate, which UTF-8 cannot hold, is written as "?".
///   ToUtf8(u"1\u202F234")   -> "1\xE2\x80\xAF" "234"
///   ToUtf8(u"a\xD800" u"b") -> "a?b"
std::string ToUtf8(std::u16string_view text);

/// UTF-8 to UTF-16. Each invalid or truncated sequence reads as U+FFFD: one for each
/// maximal part that could begin a valid sequence, one for each other byte (overlong
/// forms, encoded surrogates and values above U+10FFFF are invalid).
///   FromUtf8("\xE2\x82\xAC")  -> u"\u20AC"
///   FromUtf8("\xE2\x82" "A")   -> u"\uFFFD" u"A"   (truncated)
///   FromUtf8("\xC0\xAF")      -> u"\uFFFD\uFFFD"  (overlong)
std::u16string FromUtf8(std::string_view text);

}  // namespace korveline::numtext
