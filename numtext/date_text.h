#pragma once

#include <string>

#include "numtext/civil_date.h"
#include "numtext/format_settings.h"

namespace korveline::numtext {

/// The day in the user's short date form `fs.ShortDate`: its order and separator, a
/// leading zero on day and month where the form has one, the year in four digits (more
/// where it has more, a minus sign before a year below 0), so that ParseDate reads the
/// text of every day of a four-digit year back.
///   DateText(2026-08-01, en_US) -> u"08/01/2026"
///   DateText(2026-08-01, de_DE) -> u"01.08.2026"
///   DateText(0987-06-05, de_DE) -> u"05.06.0987"
std::u16string DateText(const CivilDate& date, const TFormatSettings& fs);

}  // namespace korveline::numtext
