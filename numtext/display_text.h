#pragma once

#include <string>
#include <string_view>

namespace korveline::numtext {

/// The text the top-level error display shows for an error message: the message with a
/// full stop appended when it is not empty and its last character is above "." (U+002E).
///   DisplayText(u"Floating point overflow") -> "Floating point overflow."
///   DisplayText(u"No good!")                -> "No good!"
///   DisplayText(u"")                        -> ""
std::u16string DisplayText(std::u16string_view message);

}  // namespace korveline::numtext
