#include "batch/escape.h"

#include <cstddef>

#include "numtext/utf.h"

namespace korveline::batch {

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUnitEscape(std::string& out, char16_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> shift) & 0xF];
    }
}

std::optional<char16_t> HexUnit(std::string_view digits) {
    char16_t unit = 0;
    for (const char c : digits) {
        int value = 0;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            value = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            value = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        unit = static_cast<char16_t>(unit * 16 + value);
    }
    return unit;
}

}  // namespace

std::string EscapeText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // Runs of units that need no escape go to the shared UTF-8 encoder in one piece.
    std::size_t run_start = 0;
    auto flush_run = [&](std::size_t end) {
        if (end > run_start) {
            out += numtext::ToUtf8(text.substr(run_start, end - run_start));
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
            continue;
        }
        const bool lone_surrogate = IsHighSurrogate(unit) || IsLowSurrogate(unit);
        if (unit >= 0x20 && unit != u'\\' && !lone_surrogate) {
            continue;
        }
        flush_run(i);
        run_start = i + 1;
        switch (unit) {
            case u'\\':
                out += "\\\\";
                break;
            case u'\t':
                out += "\\t";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\0':
                out += "\\0";
                break;
            default:
                AppendUnitEscape(out, unit);
                break;
        }
    }
    flush_run(text.size());
    return out;
}

std::optional<std::u16string> UnescapeText(std::string_view bytes) {
    std::u16string out;
    // A backslash never occurs inside a UTF-8 sequence, so the bytes between escapes can
    // be converted piece by piece.
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t backslash = bytes.find('\\', pos);
        out += numtext::FromUtf8(bytes.substr(pos, backslash - pos));
        if (backslash == std::string_view::npos) {
            break;
        }
        if (backslash + 1 >= bytes.size()) {
            return std::nullopt;
        }
        pos = backslash + 2;
        switch (bytes[backslash + 1]) {
            case '\\':
                out += u'\\';
                break;
            case 't':
                out += u'\t';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case '0':
                out += u'\0';
                break;
            case 'u': {
                if (bytes.size() - pos < 4) {
                    return std::nullopt;
                }
                const std::optional<char16_t> unit = HexUnit(bytes.substr(pos, 4));
                if (!unit) {
                    return std::nullopt;
                }
                out += *unit;
                pos += 4;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace korveline::batch
