#pragma once

#include <string>
#include <string_view>

namespace korveline::numtext {

/// UTF-16 to UTF-8. A lone surrogate, which UTF-8 cannot hold, is written as "?".
std::string ToUtf8(std::u16string_view text);

/// UTF-8 to UTF-16. Each invalid or truncated sequence reads as U+FFFD.
std::u16string FromUtf8(std::string_view text);

}  // namespace korveline::numtext
