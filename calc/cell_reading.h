#pragma once

#include <string_view>

#include "numtext/format_settings.h"

namespace korveline::calc {

/// The longest cell text, in UTF-16 units, that ReadsAsNumber reads; a longer one is taken
/// for text. A window asks at every paint of every cell it shows, and no number a person
/// types is anywhere near as long.
inline constexpr std::size_t kLongestNumberRead = std::size_t{1} << 16;

/// Whether a cell's text reads as a number or a date under `fs`, as the calculations read
/// a cell: table::CleanCell, then numtext::ParseReal, or numtext::ParseDate (ISO
/// YYYY-MM-DD, or the short date). Only for showing the cell as a number (right-aligned,
/// as spreadsheets show numbers and dates); the cell keeps its text, and nothing is parsed
/// when it is written. The empty text is no number.
///   ReadsAsNumber(u"-100", en_US)     -> true
///   ReadsAsNumber(u" 2,5 ", de_DE)    -> true
///   ReadsAsNumber(u"2,5", en_US)      -> false
///   ReadsAsNumber(u"1,000", en_US)    -> false   (no grouping on input)
///   ReadsAsNumber(u"1e3", en_US)      -> true
///   ReadsAsNumber(u"25o0", en_US)     -> false
///   ReadsAsNumber(u"", en_US)         -> false
///   ReadsAsNumber(u"2026-08-01", en_US) -> true   (a date)
///   ReadsAsNumber(u"08/01/2026", en_US) -> true   (the short date)
///   ReadsAsNumber(u"31.04.2024", de_DE) -> false  (no such day)
bool ReadsAsNumber(std::u16string_view text, const numtext::TFormatSettings& fs);

}  // namespace korveline::calc
