#pragma once

#include <optional>
#include <string_view>

#include "numtext/civil_date.h"
#include "numtext/format_settings.h"

namespace korveline::numtext {

/// Date parse: the day written as ISO 8601's YYYY-MM-DD (every locale), or in the user's
/// short date form `fs.ShortDate` (numtext/short_date.h): day, month and a four-digit year
/// in its order with its separator, one or two digits for day and month. ASCII digits
/// only. Reads up to the first NUL; blanks (U+0020 only) around the date are skipped, as
/// ParseReal skips them. Nothing when the text is no such date, when the day does not
/// exist in the proleptic Gregorian calendar (civil_date.h) or when the year has other
/// than four digits.
///   ParseDate(u"2026-08-01", en_US)   -> 2026-08-01
///   ParseDate(u" 8/1/2026 ", en_US)   -> 2026-08-01
///   ParseDate(u"08/01/2026", en_US)   -> 2026-08-01
///   ParseDate(u"01.08.2026", de_DE)   -> 2026-08-01
///   ParseDate(u"2026-08-01", de_DE)   -> 2026-08-01
///   ParseDate(u"1.8.2026", en_US)     -> nothing
///   ParseDate(u"2023-02-29", en_US)   -> nothing   (2023 has no 29 February)
///   ParseDate(u"2024-02-29", en_US)   -> 2024-02-29
///   ParseDate(u"31.04.2024", de_DE)   -> nothing   (April has 30 days)
///   ParseDate(u"08/01/26", en_US)     -> nothing   (a two-digit year)
///   ParseDate(u"2026-8-1", en_US)     -> nothing   (ISO has two-digit months and days)
///   ParseDate(u"1899-12-31", en_US)   -> 1899-12-31
///   ParseDate(u"1900-02-29", en_US)   -> nothing
std::optional<CivilDate> ParseDate(std::u16string_view text, const TFormatSettings& fs);

}  // namespace korveline::numtext
