#include "numtext/real_parse.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace korveline::numtext {

namespace {

// Significant digits kept for rounding. A point halfway between two doubles has at most
// 767 significant decimal digits, so a value cut after 800 digits, with a non-zero digit
// put in place of the rest when the rest is not all zeros, lies on the same side of
// every halfway point as the full value and rounds to the same double.
constexpr int kMaxDigits = 800;

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;
constexpr int kMaxFastDigits = 19;

// The double nearest integer x 10^exp10 when both factors are exact doubles (integer at
// most 2^53, |exp10| at most kMaxExactPower): the one rounding of the product or quotient
// is then the correct one. The magnitude lies between 1E-22 and 2^53 x 1E22, far inside
// the range, so no fault can arise. Nothing when a factor is not exact.
[[gnu::always_inline]] inline std::optional<double> ExactPowerValue(std::uint64_t integer,
                                                                    std::int64_t exp10) {
    if (integer > kMaxExactInteger || exp10 < -kMaxExactPower || exp10 > kMaxExactPower) {
        return std::nullopt;
    }
    // Exact either way; the signed conversion is the single instruction.
    const auto value = static_cast<double>(static_cast<std::int64_t>(integer));
    return exp10 < 0 ? value / kExactPowers[-exp10] : value * kExactPowers[exp10];
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The number's digits as 0.d1d2...dn x 10^point with d1 not zero.
struct Digits {
    std::array<char, kMaxDigits> digit;
    int count = 0;
    bool sticky = false;  // a non-zero digit was cut off after kMaxDigits
    std::int64_t point = 0;

    void Add(char16_t c, bool fraction) {
        if (count == 0 && c == u'0') {
            if (fraction) {
                --point;
            }
            return;
        }
        if (!fraction) {
            ++point;
        }
        if (count < kMaxDigits) {
            digit[static_cast<std::size_t>(count++)] = static_cast<char>(c);
        } else if (c != u'0') {
            sticky = true;
        }
    }
};

// The double nearest to d1d2...dn x 10^exp10, for a value known to be at most 1.7E308.
double Nearest(const Digits& d, std::int64_t exp10) {
    if (d.count <= kMaxFastDigits && !d.sticky) {
        std::uint64_t integer = 0;
        for (int i = 0; i < d.count; ++i) {
            integer = integer * 10
                      + static_cast<std::uint64_t>(d.digit[static_cast<std::size_t>(i)] - '0');
        }
        if (const std::optional<double> exact = ExactPowerValue(integer, exp10)) {
            return *exact;
        }
    }
    std::array<char, kMaxDigits + 32> buffer;
    char* out = buffer.data();
    for (int i = 0; i < d.count; ++i) {
        *out++ = d.digit[static_cast<std::size_t>(i)];
    }
    if (d.sticky) {
        *out++ = '1';
        --exp10;
    }
    *out++ = 'e';
    const std::to_chars_result written = std::to_chars(out, buffer.data() + buffer.size(), exp10);
    assert(written.ec == std::errc());
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(buffer.data(), written.ptr, value);
    // The range was checked before, so "out of range" can only be a value that rounds
    // to zero, which from_chars reports without setting the value.
    if (read.ec == std::errc::result_out_of_range) {
        return 0.0;
    }
    assert(read.ec == std::errc() && read.ptr == written.ptr);
    return value;
}

// The value of a validated number by the range rules, from all of its digits: the
// integer digits, then the fraction digits, each range only digits. Nothing when the
// magnitude is above 1.7E308. Kept out of line: its digit buffer is large and the common
// texts never need it.
[[gnu::noinline]] std::optional<double> ValueOfDigits(const char16_t* integer_begin,
                                                      const char16_t* integer_end,
                                                      const char16_t* fraction_begin,
                                                      const char16_t* fraction_end, int exponent,
                                                      bool negative) {
    Digits digits;
    for (const char16_t* p = integer_begin; p != integer_end; ++p) {
        digits.Add(*p, false);
    }
    for (const char16_t* p = fraction_begin; p != fraction_end; ++p) {
        digits.Add(*p, true);
    }

    const double zero = negative ? -0.0 : 0.0;
    if (!digits.sticky) {
        while (digits.count > 0
               && digits.digit[static_cast<std::size_t>(digits.count - 1)] == '0') {
            --digits.count;
        }
    }
    if (digits.count == 0) {
        return zero;
    }
    // The value is d1.d2...dn x 10^scale.
    const std::int64_t scale = digits.point + exponent - 1;
    if (scale > 308) {
        return std::nullopt;
    }
    if (scale == 308) {
        // Without trailing zeros (or with a cut-off tail), the digit string orders
        // like the value: "17" itself is 1.7E308 and allowed, anything after it is more.
        const std::string_view significant(digits.digit.data(),
                                           static_cast<std::size_t>(digits.count));
        if (significant > "17") {
            return std::nullopt;
        }
    }
    // Below 1E-330 the value is far under half the smallest subnormal (about 2.47E-324).
    if (scale < -330) {
        return zero;
    }
    const double magnitude = Nearest(digits, scale + 1 - digits.count);
    return negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<double> ParseReal(std::u16string_view text, const TFormatSettings& fs) {
    // One pass that stops at the end of the text or at its first NUL, whichever comes
    // first: a NUL is none of the characters the steps below take, so every step stops
    // at it and nothing after it is looked at.
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    // No UTF-16 unit equals -1: a NUL separator matches nothing, not even the NUL that
    // ends the text.
    const std::int32_t separator =
        fs.DecimalSeparator == u'\0' ? -1 : static_cast<std::int32_t>(fs.DecimalSeparator);

    while (p != end && *p == u' ') {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
        if (p != end && *p == u' ') {
            return std::nullopt;
        }
    }

    // The digits go straight into an integer; it is exact while there are at most
    // kMaxFastDigits digits in all (leading zeros included), and wraps harmlessly beyond,
    // where the digits are read again by ValueOfDigits. The separator is looked for right
    // after the integer digits, before an exponent letter, whatever character it is.
    std::uint64_t mantissa = 0;
    const char16_t* const integer_begin = p;
    while (p != end && IsDigit(*p)) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - u'0');
        ++p;
    }
    const char16_t* const integer_end = p;
    const char16_t* fraction_begin = p;
    if (p != end && *p == separator) {
        fraction_begin = ++p;
        while (p != end && IsDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - u'0');
            ++p;
        }
    } else if (p == integer_begin) {
        return std::nullopt;  // neither a digit nor the separator
    }
    const char16_t* const fraction_end = p;

    int exponent = 0;
    if (p != end && (*p == u'E' || *p == u'e')) {
        ++p;
        bool exponent_negative = false;
        if (p != end && (*p == u'+' || *p == u'-')) {
            exponent_negative = *p == u'-';
            ++p;
        }
        while (p != end && IsDigit(*p) && exponent < kExponentReadLimit) {
            exponent = exponent * 10 + (*p++ - u'0');
        }
        if (exponent_negative) {
            exponent = -exponent;
        }
    }

    while (p != end && *p == u' ') {
        ++p;
    }
    if (p != end && *p != u'\0') {
        return std::nullopt;
    }

    const std::int64_t fraction_digits = fraction_end - fraction_begin;
    if ((integer_end - integer_begin) + fraction_digits <= kMaxFastDigits) {
        if (mantissa == 0) {
            return negative ? -0.0 : 0.0;
        }
        // Inside the exact range neither the 1.7E308 limit nor underflow applies.
        if (const std::optional<double> exact =
                ExactPowerValue(mantissa, exponent - fraction_digits)) {
            return negative ? -*exact : *exact;
        }
    }
    return ValueOfDigits(integer_begin, integer_end, fraction_begin, fraction_end, exponent,
                         negative);
}

}  // namespace korveline::numtext
