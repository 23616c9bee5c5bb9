/*
 * Converts between UTF-16 text and one-line UTF-8 with backslash escapes. Both writing functions
 * share one loop and differ only in whether a backslash is doubled; UnescapeText reverses the
 * doubling form. Reading stops at the first bad escape and then returns nothing, not the part
 * already read.
 */
#include "batch/escape.h"

#include <cstddef>

#include "numtext/utf.h"

namespace korveline::batch {

namespace {

void AppendUnitEscape(std::string& out, char16_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    // Takes the digits from the highest down: 0x001A gives 0, 0, 1, A. The leading zeros are
    // needed because UnescapeText wants exactly four digits.
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> shift) & 0xF];
    }
}

// EscapeText, or EscapeShownText where `backslash_as_is`.
std::string Escape(std::u16string_view text, bool backslash_as_is) {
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
        // A proper pair stays in the run whole, since its halves cannot be encoded apart. A high
        // surrogate in last place has no partner and counts as lone.
        if (numtext::IsHighSurrogate(unit) && i + 1 < text.size()
            && numtext::IsLowSurrogate(text[i + 1])) {
            ++i;
            continue;
        }
        const bool lone_surrogate = numtext::IsHighSurrogate(unit) || numtext::IsLowSurrogate(unit);
        if (unit >= 0x20 && (unit != u'\\' || backslash_as_is) && !lone_surrogate) {
            continue;
        }
        // The run before this unit must go out first to keep the order: for a, tab, b this writes
        // a, then the escape, and b waits from index 2 for the last flush.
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

}  // namespace

std::string EscapeText(std::u16string_view text) {
    return Escape(text, false);
}

std::string EscapeShownText(std::u16string_view text) {
    return Escape(text, true);
}

std::optional<std::u16string> UnescapeText(std::string_view bytes) {
    std::u16string out;
    // A backslash never occurs inside a UTF-8 sequence, so the bytes between escapes can
    // be converted piece by piece.
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t backslash = bytes.find('\\', pos);
        // With no backslash left the count is npos less pos, which substr cuts to what remains, so
        // the tail is converted before the loop ends.
        out += numtext::FromWtf8(bytes.substr(pos, backslash - pos));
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
                // Appended as a single unit; a string literal would end at the NUL and add
                // nothing.
                out += u'\0';
                break;
            case 'u': {
                // Exactly four digits: fewer would let the text after the escape change
                // what it means.
                constexpr std::size_t kDigits = numtext::kMaxHexUnitDigits;
                // The letter after the backslash exists, so pos is at most the size and the
                // subtraction cannot wrap.
                if (bytes.size() - pos < kDigits) {
                    return std::nullopt;
                }
                const std::optional<char16_t> unit = numtext::HexUnit(bytes.substr(pos, kDigits));
                if (!unit) {
                    return std::nullopt;
                }
                out += *unit;
                pos += kDigits;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace korveline::batch
