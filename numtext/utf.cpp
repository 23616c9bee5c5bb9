#include "numtext/utf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace korveline::numtext {

namespace {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
    }
}

}  // namespace

std::optional<char16_t> HexUnit(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxHexUnitDigits) {
        return std::nullopt;
    }
    char16_t unit = 0;
    for (const char c : digits) {
        const int value = HexDigitValue(static_cast<unsigned char>(c));
        if (value < 0) {
            return std::nullopt;
        }
        unit = static_cast<char16_t>(unit * 16 + value);
    }
    return unit;
}

namespace {

// UTF-16 to UTF-8, a lone surrogate written as `lone` or, when it is 0, as its own
// three-byte form.
std::string EncodeUtf8(std::u16string_view text, char lone) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t low = text[i + 1];
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else if (lone != 0 && (IsHighSurrogate(unit) || IsLowSurrogate(unit))) {
            out.push_back(lone);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// The surrogate that `bytes` starts with in its three-byte form (ED A0..BF 80..BF).
std::optional<char16_t> EncodedSurrogateAt(std::string_view bytes) {
    if (bytes.size() < 3 || static_cast<std::uint8_t>(bytes[0]) != 0xED) {
        return std::nullopt;
    }
    const auto second = static_cast<std::uint8_t>(bytes[1]);
    const auto third = static_cast<std::uint8_t>(bytes[2]);
    if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80) {
        return std::nullopt;
    }
    return static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
}

// UTF-8 to UTF-16; with `wtf8`, the three-byte form of a surrogate reads as that unit.
std::u16string DecodeUtf8(std::string_view text, bool wtf8) {
    std::u16string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<std::uint8_t>(text[0]);
        if (lead < 0x80) {  // the common case, without the general decoding
            out.push_back(lead);
            text.remove_prefix(1);
            continue;
        }
        if (wtf8) {
            if (const std::optional<char16_t> surrogate = EncodedSurrogateAt(text)) {
                out.push_back(*surrogate);
                text.remove_prefix(3);
                continue;
            }
        }
        const Utf8Sequence sequence = Utf8SequenceAt(text);
        if (sequence.code_point) {
            AppendUtf16(out, *sequence.code_point);
        } else {
            out.push_back(u'\uFFFD');
        }
        text.remove_prefix(sequence.length);
    }
    return out;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    return EncodeUtf8(text, '?');
}

std::string ToWtf8(std::u16string_view text) {
    return EncodeUtf8(text, 0);
}

Utf8Sequence Utf8SequenceAt(std::string_view bytes) {
    // Each maximal ill-formed subpart is one sequence (the Unicode standard's recommended
    // practice): a lead byte followed by fewer continuation bytes than it needs is one, a
    // stray continuation byte is one each.
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x80) {
        return {1, lead};
    }

    // The well-formed sequences by lead byte (the Unicode standard's table of them): how
    // many continuation bytes follow, and the range of the first, narrowed where the
    // lead byte alone would allow overlong forms, surrogates or code points above
    // U+10FFFF. Every later continuation byte is 0x80 to 0xBF.
    struct LeadBytes {
        std::uint8_t first;
        std::uint8_t last;
        int needed;
        std::uint8_t second_low;
        std::uint8_t second_high;
    };

    static constexpr LeadBytes kLeadBytes[] = {
        {0xC2, 0xDF, 1, 0x80, 0xBF},  // U+0080 to U+07FF
        {0xE0, 0xE0, 2, 0xA0, 0xBF},  // U+0800 to U+0FFF
        {0xE1, 0xEC, 2, 0x80, 0xBF},  // U+1000 to U+CFFF
        {0xED, 0xED, 2, 0x80, 0x9F},  // U+D000 to U+D7FF, below the surrogates
        {0xEE, 0xEF, 2, 0x80, 0xBF},  // U+E000 to U+FFFF
        {0xF0, 0xF0, 3, 0x90, 0xBF},  // U+10000 to U+3FFFF
        {0xF1, 0xF3, 3, 0x80, 0xBF},  // U+40000 to U+FFFFF
        {0xF4, 0xF4, 3, 0x80, 0x8F},  // U+100000 to U+10FFFF
    };
    const auto* form =
        std::find_if(std::begin(kLeadBytes), std::end(kLeadBytes),
                     [&](const LeadBytes& f) { return lead >= f.first && lead <= f.last; });
    if (form == std::end(kLeadBytes)) {
        return {1, std::nullopt};
    }
    // The lead byte's own bits: 5 before one continuation byte, 4 before two, 3 before three.
    char32_t code = lead & (0x7Fu >> (form->needed + 1));
    std::size_t length = 1;
    for (int k = 0; k < form->needed; ++k) {
        const std::uint8_t low = k == 0 ? form->second_low : 0x80;
        const std::uint8_t high = k == 0 ? form->second_high : 0xBF;
        if (length >= bytes.size()) {
            return {length, std::nullopt};
        }
        const auto next = static_cast<std::uint8_t>(bytes[length]);
        if (next < low || next > high) {
            return {length, std::nullopt};
        }
        code = (code << 6) | (next & 0x3Fu);
        ++length;
    }
    return {length, code};
}

std::u16string FromUtf8(std::string_view text) {
    return DecodeUtf8(text, false);
}

std::size_t WholeSequencesLength(std::string_view bytes) {
    // A sequence is at most four bytes: a start that waits is among the last three.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const std::string_view tail = bytes.substr(bytes.size() - back);
        const auto lead = static_cast<unsigned char>(tail[0]);
        if ((lead & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back for its lead
        }
        if (lead >= 0x80) {
            const Utf8Sequence sequence = Utf8SequenceAt(tail);
            if (!sequence.code_point && sequence.length == tail.size()) {
                return bytes.size() - back;  // a valid start that the next bytes complete
            }
        }
        break;
    }
    return bytes.size();
}

std::u16string FromWtf8(std::string_view bytes) {
    return DecodeUtf8(bytes, true);
}

}  // namespace korveline::numtext
