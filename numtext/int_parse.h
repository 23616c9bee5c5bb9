#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korveline::numtext {

/// Integer parse: a 32-bit signed integer, decimal or hexadecimal; nothing if the text
/// is not one. Reads up to the first NUL. Leading blanks (U+0020 only) are skipped, then
/// one optional sign; hexadecimal after "$", "x", "X", "0x" or "0X" (at most 8 significant
/// digits, read as two's complement); no trailing characters of any kind.
///   ParseInt(u"   12")       -> 12
///   ParseInt(u"12 ")         -> nothing
///   ParseInt(u"-$10")        -> -16
///   ParseInt(u"$FFFFFFFF")   -> -1
///   ParseInt(u"2147483648")  -> nothing
///   ParseInt(u"-2147483648") -> -2147483648
std::optional<std::int32_t> ParseInt(std::u16string_view text);

}  // namespace korveline::numtext
