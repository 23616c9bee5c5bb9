#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace korveline::numtext::test_util {

/// A UTF-16 text for test messages: ASCII as it stands, other units as \uXXXX.
inline std::string TraceText(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out;
}

}  // namespace korveline::numtext::test_util
