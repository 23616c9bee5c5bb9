#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "numtext/format_settings.h"

namespace korveline::numtext {

/// One argument of FormatText: a 32-bit integer or an 80-bit real.
using FormatArg = std::variant<std::int32_t, long double>;

/// Text formatting: copies `format`, replacing each directive by the next argument:
/// "%%" a per-cent sign, "%d" IntText, "%.0f" and "%.2f" FixedText, "%m" MoneyText.
/// A "%" that starts no directive is copied. The format texts are the program's own; a
/// directive without an argument of its kind is a programming error (assert; a release
/// build copies that directive as it stands).
///   FormatText(u"at %.0f %% PV is %m", {5.0L, 10.0L}, en_US) -> "at 5 % PV is $10.00"
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args,
                          const TFormatSettings& fs);

}  // namespace korveline::numtext
