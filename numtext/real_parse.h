#pragma once

#include <optional>
#include <string_view>

#include "numtext/format_settings.h"

namespace korveline::numtext {

/// ParseReal reads exponent digits only while the exponent's magnitude is below this; a
/// digit left after that makes the text no number.
inline constexpr int kExponentReadLimit = 500;

/// Real-number parse: the double nearest the decimal number written with `fs.DecimalSeparator`;
/// nothing if the text is not such a number. Reads up to the first NUL; blanks (U+0020 only) around
/// the number are skipped, but none may follow the sign; no thousands separators; an exponent
/// letter without digits means exponent 0; exponent digits are read only while the exponent stays
/// below kExponentReadLimit; a magnitude above 1.7E308 fails; underflow gives zero or a subnormal;
/// the sign is kept on a zero. Ties round to even. The separator is looked for right after the
/// integer digits, before an exponent letter (so an "e" separator makes "1e5" read 1.5); a NUL
/// separator never matches. Never raises a floating-point fault, never reads past the text, and
/// takes time linear in its length.
///   ParseReal(u" 2.5 ", point)  -> 2.5
///   ParseReal(u"2,5", point)    -> nothing
///   ParseReal(u"2,5", comma)    -> 2.5
///   ParseReal(u".", point)      -> 0.0
///   ParseReal(u"1e", point)     -> 1.0
///   ParseReal(u"1.75E308", point) -> nothing
///   ParseReal(u"1E-400", point) -> 0.0
///   ParseReal(u"-0", point)     -> -0.0
///   ParseReal(u"1E5000", point) -> nothing
std::optional<double> ParseReal(std::u16string_view text, const TFormatSettings& fs);

}  // namespace korveline::numtext
