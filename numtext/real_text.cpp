/*
 * Turns integers and extended-precision reals into UTF-16 number text in plain, general,
 * fixed-decimal and money layouts. The texts of reals share one path: RoundedDecimal cuts the
 * value's digits to what the text may show, then the Put helpers write that Decimal into a
 * TextBuilder. Rounding comes before the choice of layout, so the sign, the switch to scientific
 * notation and the money layout follow the rounded value, not the original one. Separators and
 * currency settings come from the caller's TFormatSettings.
 */
#include "numtext/real_text.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <limits>

#include "numtext/real_digits.h"

namespace korveline::numtext {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the number texts need the x87 80-bit extended format");

namespace {

using detail::RealKind;
using detail::RealParts;

// A decimal rounded for one text: |value| = 0.d1..dcount x 10^exponent, no trailing zero
// digit; count 0 is zero, which is always positive.
struct Decimal {
    RealKind kind = RealKind::kZero;
    bool negative = false;
    // 2.5 is digits "25", count 2, exponent 1; 0.005 is digits "5", count 1, exponent -2.
    int exponent = 0;
    int count = 0;
    char digits[detail::kExactDigits] = {};
};

// A quarter of INT_MAX leaves room to add the value's exponent without overflowing int.
constexpr int kUnlimited = INT_MAX / 4;  // "decimals unlimited"

// Cuts the kExactDigits digits to min(limit, exponent + decimals), rounding half away from zero on
// that form, and drops trailing zeros.
Decimal RoundedDecimal(long double value, int limit, int decimals) {
    const RealParts parts = detail::SplitReal(value);
    Decimal d;
    d.kind = parts.kind;
    // Zeros, infinities and NaNs have no digits to round. Only an infinity keeps its sign, so a
    // negative zero gives "0".
    if (parts.kind != RealKind::kFinite) {
        d.negative = parts.negative && parts.kind == RealKind::kInfinite;
        return d;
    }
    const detail::Digits18 exact = detail::ExactDigits18(parts, value);
    std::uint64_t digits = exact.digits;
    int exponent = exact.exponent;
    // Keeps the digits up to the last wanted decimal, but no more than limit. With 2 decimals,
    // 1234.5 (exponent 4) gives n = 6 and 0.004 (exponent -2) gives n = 0.
    const int n = std::min(limit, exponent + decimals);
    int count = detail::kExactDigits;
    // Here the value is less than a tenth of the last decimal place, too small to round up. At n
    // == 0 it still can, so that case goes on to the rounding below.
    if (n < 0) {
        d.kind = RealKind::kZero;
        return d;
    }
    if (n < count) {
        // The weight of the last digit kept, at least 10, so unit / 2 is exact. With 2 decimals
        // both 0.005 and 0.004 leave no digits, but 0.005 reaches half a unit and goes up to 0.01.
        const std::uint64_t unit = detail::kPow10[static_cast<std::size_t>(count - n)];
        const bool up = digits % unit >= unit / 2;
        digits /= unit;
        count = n;
        if (up) {
            ++digits;
            // 0.999 cut to 2 digits: 99 becomes 100, which needs a third digit, so it is stored as
            // 0.1 x 10^1.
            if (digits == detail::kPow10[static_cast<std::size_t>(n)]) {
                // A carry out of the first digit (also the n == 0 case) gives "1".
                digits = 1;
                count = 1;
                ++exponent;
            }
        }
    }
    // The count test ends the loop when no digit was kept; digits is then 0 and would divide by 10
    // forever.
    while (count > 0 && digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    // Returning before the sign is set keeps "-0.00" out of the texts.
    if (count == 0) {
        d.kind = RealKind::kZero;
        return d;
    }
    d.negative = parts.negative;
    d.exponent = exponent;
    d.count = count;
    for (int i = count - 1; i >= 0; --i) {
        d.digits[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return d;
}

// Every number text fits in 64 units: at most kFixedDigits integer digits, 5 group
// separators, a decimal separator, kFixedDigits fraction digits and a sign; or
// kExactDigits digits and a short exponent.
class TextBuilder {
public:
    void Put(char16_t c) {
        assert(length_ < kCapacity);
        if (length_ < kCapacity) {
            buffer_[length_++] = c;
        }
    }

    void PutAscii(char c) { Put(static_cast<char16_t>(c)); }

    // A negative count writes nothing; PutUnsigned relies on this when the number is wider than
    // min_width.
    void PutZeros(int count) {
        for (int i = 0; i < count; ++i) {
            Put(u'0');
        }
    }

    void PutText(std::u16string_view s) {
        for (const char16_t c : s) {
            Put(c);
        }
    }

    void PutDigits(const char* digits, int count) {
        for (int i = 0; i < count; ++i) {
            PutAscii(digits[i]);
        }
    }

    // Points into the builder's own buffer, so the view is good only while the builder lives.
    std::u16string_view View() const { return {buffer_, length_}; }

    std::u16string Take() const { return std::u16string(View()); }

private:
    static constexpr std::size_t kCapacity = 64;
    char16_t buffer_[kCapacity];
    std::size_t length_ = 0;
};

void PutUnsigned(TextBuilder& out, std::uint32_t value, int min_width) {
    char buffer[10];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.PutZeros(min_width - length);
    while (length > 0) {
        out.PutAscii(buffer[--length]);
    }
}

void PutNonFinite(TextBuilder& out, const Decimal& d) {
    if (d.kind == RealKind::kNaN) {
        out.PutText(u"NAN");
    } else {
        if (d.negative) {
            out.Put(u'-');
        }
        out.PutText(u"INF");
    }
}

// General real text of a rounded decimal; the exponent of scientific notation gets at
// least `exponent_width` digits.
void PutGeneral(TextBuilder& out, const Decimal& d, const TFormatSettings& fs,
                int exponent_width = 1) {
    if (d.kind != RealKind::kFinite) {
        if (d.kind == RealKind::kZero) {
            out.Put(u'0');
        } else {
            PutNonFinite(out, d);
        }
        return;
    }
    if (d.negative) {
        out.Put(u'-');
    }
    const int e = d.exponent;
    // Runs from 0.0001 (e = -3) to just below 10^15 (e = 15); 0.00001 and 10^15 itself go to the
    // scientific form.
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            // With e = 4, "12" gives 1200, two digits and two filling zeros, while "12345" gives
            // 1234.5.
            const int whole = std::min(e, d.count);
            out.PutDigits(d.digits, whole);
            out.PutZeros(e - whole);
            if (d.count > e) {
                out.Put(fs.DecimalSeparator);
                out.PutDigits(d.digits + e, d.count - e);
            }
        } else {
            out.Put(u'0');
            out.Put(fs.DecimalSeparator);
            out.PutZeros(-e);
            out.PutDigits(d.digits, d.count);
        }
        return;
    }
    out.PutAscii(d.digits[0]);
    if (d.count > 1) {
        out.Put(fs.DecimalSeparator);
        out.PutDigits(d.digits + 1, d.count - 1);
    }
    out.Put(u'E');
    // One digit stands before the separator, so the power is one less than e: 0.1 x 10^16 is
    // "1E15".
    const int power = e - 1;
    if (power < 0) {
        out.Put(u'-');
    }
    PutUnsigned(out, static_cast<std::uint32_t>(power < 0 ? -power : power), exponent_width);
}

// The integer part of a fixed or money text (E <= 18), grouped when `group` is not NUL.
void PutIntegerPart(TextBuilder& out, const Decimal& d, char16_t group) {
    const int e = d.kind == RealKind::kFinite ? d.exponent : 0;
    if (e <= 0) {
        out.Put(u'0');
        return;
    }
    for (int i = 0; i < e; ++i) {
        // A separator goes where a multiple of three digits remains: for e = 7 before i = 1 and i
        // = 4, as in 1,234,567.
        if (group != u'\0' && i > 0 && (e - i) % 3 == 0) {
            out.Put(group);
        }
        out.PutAscii(i < d.count ? d.digits[i] : '0');
    }
}

// Exactly `decimals` fraction digits after the decimal separator.
void PutFraction(TextBuilder& out, const Decimal& d, int decimals, const TFormatSettings& fs) {
    if (decimals <= 0) {
        return;
    }
    out.Put(fs.DecimalSeparator);
    int written = 0;
    if (d.kind == RealKind::kFinite) {
        // With 3 decimals, 0.05 (digits "5", exponent -1) gives one leading zero, the 5 and one
        // closing zero: "050".
        const int leading_zeros = std::min(std::max(-d.exponent, 0), decimals);
        out.PutZeros(leading_zeros);
        written = leading_zeros;
        const int first = std::max(d.exponent, 0);
        const int available = std::min(d.count - first, decimals - written);
        if (available > 0) {
            out.PutDigits(d.digits + first, available);
            written += available;
        }
    }
    out.PutZeros(decimals - written);
}

// Layouts: S the currency string, n the number part, other characters as they stand.
constexpr std::u16string_view kPositiveLayouts[] = {u"Sn", u"nS", u"S n", u"n S"};

// Indexed by NegCurrFormat, so the order matters; MoneyText clamps the index to 15, the last
// entry. The minus sign or brackets come from the layout alone.
constexpr std::u16string_view kNegativeLayouts[] = {
    u"(Sn)", u"-Sn",  u"S-n",  u"Sn-",  u"(nS)", u"-nS",  u"n-S",   u"nS-",
    u"-n S", u"-S n", u"n S-", u"S n-", u"S -n", u"n- S", u"(S n)", u"(n S)"};

}  // namespace

std::u16string IntText(std::int32_t value) {
    TextBuilder out;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        out.Put(u'-');
        // Unsigned negation wraps, so -2147483648 gives 2147483648, which an int32 cannot hold.
        magnitude = 0U - magnitude;
    }
    PutUnsigned(out, magnitude, 1);
    return out.Take();
}

std::u16string GeneralText(long double value, const TFormatSettings& fs) {
    TextBuilder out;
    PutGeneral(out, RoundedDecimal(value, kGeneralDigits, kUnlimited), fs);
    return out.Take();
}

std::u16string FixedText(long double value, int decimals, const TFormatSettings& fs) {
    decimals = std::clamp(decimals, 0, kFixedDigits);
    const Decimal d = RoundedDecimal(value, kFixedDigits, decimals);
    TextBuilder out;
    if (d.kind == RealKind::kInfinite || d.kind == RealKind::kNaN) {
        PutNonFinite(out, d);
    } else if (d.kind == RealKind::kFinite && d.exponent > kFixedDigits) {
        // The exponent is the rounded one, so a value just below 10^18 that rounds up to it also
        // comes here.
        PutGeneral(out, d, fs);
    } else {
        if (d.kind == RealKind::kFinite && d.negative) {
            out.Put(u'-');
        }
        PutIntegerPart(out, d, u'\0');
        PutFraction(out, d, decimals, fs);
    }
    return out.Take();
}

std::u16string MoneyText(long double value, const TFormatSettings& fs) {
    const int decimals = std::min(static_cast<int>(fs.CurrencyDecimals), kFixedDigits);
    const Decimal d = RoundedDecimal(value, kFixedDigits, decimals);
    TextBuilder out;
    if (d.kind == RealKind::kInfinite || d.kind == RealKind::kNaN) {
        PutNonFinite(out, d);
        return out.Take();
    }
    if (d.kind == RealKind::kFinite && d.exponent > kFixedDigits) {
        // Powers here are at least 18, so only widths 3 and 4 change the text: 10^18 is "1E018"
        // with CurrencyDecimals 3 and "1E18" with 2.
        const int width = fs.CurrencyDecimals <= 4 ? std::max<int>(fs.CurrencyDecimals, 1) : 1;
        PutGeneral(out, d, fs, width);
        return out.Take();
    }
    // -0.001 with 2 decimals has rounded to zero by now, so it takes the positive layout.
    const bool negative = d.kind == RealKind::kFinite && d.negative;
    const std::u16string_view layout = negative
                                           ? kNegativeLayouts[std::min<int>(fs.NegCurrFormat, 15)]
                                           : kPositiveLayouts[std::min<int>(fs.CurrencyFormat, 3)];
    PutIntegerPart(out, d, fs.ThousandSeparator);
    PutFraction(out, d, decimals, fs);
    const std::u16string_view number = out.View();
    std::u16string text;
    text.reserve(layout.size() + number.size() + fs.CurrencyString.size());
    // Only the layout is scanned, so an 'n' or 'S' inside the currency string is copied as it is.
    for (const char16_t c : layout) {
        if (c == u'S') {
            text += fs.CurrencyString;
        } else if (c == u'n') {
            text += number;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace korveline::numtext
