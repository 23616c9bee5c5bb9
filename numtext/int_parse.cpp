/*
 * Reads a 32-bit integer in one forward pass: blanks, sign, hexadecimal prefix, digits. The steps
 * share the index `i`, so their order fixes which texts are accepted. Digits gather in an unsigned
 * value, and the sign is applied last.
 */
#include "numtext/int_parse.h"

#include <cstddef>

#include "numtext/utf.h"

namespace korveline::numtext {

std::optional<std::int32_t> ParseInt(std::u16string_view text) {
    if (const std::size_t nul = text.find(u'\0'); nul != std::u16string_view::npos) {
        text = text.substr(0, nul);
    }
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n) {
        return std::nullopt;
    }

    bool hex = false;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
        hex = true;
        i += 1;
    } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A prefix without digits, such as "$" or "0x", would otherwise read as 0.
    if (i == n) {
        return std::nullopt;
    }

    if (hex) {
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int digit = HexDigitValue(text[i]);
            // Past 0FFFFFFF a ninth significant digit would not fit in 32 bits.
            if (digit < 0 || value > 0x0FFFFFFFu) {
                return std::nullopt;
            }
            value = value * 16u + static_cast<std::uint32_t>(digit);
        }
        // Two's complement: the sign negates modulo 2^32.
        if (negative) {
            value = 0u - value;
        }
        return static_cast<std::int32_t>(value);
    }

    std::uint32_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i];
        // Tested before the multiplication, this bound keeps the value at or below 2147483649, so
        // it cannot wrap; the exact limit is tested after the loop.
        if (c < u'0' || c > u'9' || value > 214748364u) {
            return std::nullopt;
        }
        value = value * 10u + static_cast<std::uint32_t>(c - u'0');
    }
    if (value > (negative ? 2147483648u : 2147483647u)) {
        return std::nullopt;
    }
    // Negating while unsigned avoids signed overflow: 2147483648 negates to itself and converts to
    // -2147483648.
    return negative ? static_cast<std::int32_t>(0u - value) : static_cast<std::int32_t>(value);
}

}  // namespace korveline::numtext
