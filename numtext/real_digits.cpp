#include "numtext/real_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace korveline::numtext {

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the exact digits need the x87 80-bit extended format");
static_assert(std::endian::native == std::endian::little,
              "SplitReal reads the 80-bit layout of little-endian x86");

namespace detail {

namespace {

using U128 = unsigned __int128;

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;
constexpr std::uint64_t kTen19 = 10000000000000000000ULL;

// 5^55 is the largest power of five below 2^128.
constexpr int kMaxPow5 = 55;

constexpr std::array<U128, kMaxPow5 + 1> MakePow5() {
    std::array<U128, kMaxPow5 + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxPow5; ++i) {
        p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i) - 1] * 5;
    }
    return p;
}

constexpr std::array<U128, kMaxPow5 + 1> kPow5 = MakePow5();

// floor(n * log10(2)) for |n| < 70000 (checked against exact arithmetic; long double
// exponents need |n| < 16500): the constant is log10(2) * 2^32 rounded down.
constexpr int FloorLog10Pow2(int n) {
    return static_cast<int>((static_cast<std::int64_t>(n) * 1292913986LL) >> 32);
}

}  // namespace

RealParts SplitReal(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t mantissa = 0;
    std::uint16_t sign_exponent = 0;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    std::memcpy(&sign_exponent, bytes + 8, sizeof sign_exponent);

    RealParts parts;
    parts.negative = (sign_exponent & 0x8000U) != 0;
    const int biased = sign_exponent & 0x7FFF;
    constexpr std::uint64_t kIntegerBit = 1ULL << 63;
    if (biased == 0x7FFF) {
        parts.kind = (mantissa << 1) == 0 ? RealKind::kInfinite : RealKind::kNaN;
        return parts;
    }
    if (mantissa == 0) {
        parts.kind = RealKind::kZero;
        return parts;
    }
    if (biased != 0 && (mantissa & kIntegerBit) == 0) {
        parts.kind = RealKind::kNaN;  // unnormal
        return parts;
    }
    parts.kind = RealKind::kFinite;
    parts.mantissa = mantissa;
    // Denormals (and pseudo-denormals) use the exponent of the smallest normal.
    parts.exponent2 = std::max(biased, 1) - 16383 - 63;
    return parts;
}

std::optional<Digits18> FastDigits18(std::uint64_t m, int e) {
    assert(m != 0);
    const int tz = std::countr_zero(m);
    m >>= tz;
    e += tz;
    const int bits = 64 - std::countl_zero(m);
    // m x 2^e lies in [2^(b-1), 2^b); its decimal exponent is e_low or e_low + 1.
    const int b = bits + e;
    const int e_low = FloorLog10Pow2(b - 1) + 1;

    // q = m x 2^e x 10^k = m x 5^k x 2^(e+k) with 18 or 19 digits.
    const int k = kExactDigits - e_low;
    if (k > kMaxPow5 || -k > kMaxPow5) {
        return std::nullopt;
    }
    U128 num = m;
    U128 den = 1;
    if (k >= 0) {
        if (__builtin_mul_overflow(num, kPow5[static_cast<std::size_t>(k)], &num)) {
            return std::nullopt;
        }
    } else {
        den = kPow5[static_cast<std::size_t>(-k)];
    }
    const int p = e + k;
    int shift = 0;  // den = 2^shift exactly when den was 1
    if (p >= 0) {
        if (p >= 128 || (p > 0 && (num >> (128 - p)) != 0)) {
            return std::nullopt;
        }
        num <<= p;
    } else {
        const int s = -p;
        if (s >= 128 || (den >> (128 - s)) != 0) {
            return std::nullopt;
        }
        if (den == 1) {
            shift = s;
        }
        den <<= s;
    }

    U128 q;
    U128 r;
    if (den == (static_cast<U128>(1) << shift)) {
        q = num >> shift;
        r = num & (den - 1);
    } else {
        q = num / den;
        r = num % den;
    }
    if (q < kTen17 || q >= kTen19) {
        return std::nullopt;  // not reached while FloorLog10Pow2 holds
    }

    auto digits = static_cast<std::uint64_t>(q);
    int exponent = e_low;
    bool up;
    if (digits >= kTen18) {
        // 19 digits: the 19th digit and what lies below it decide.
        const std::uint64_t last = digits % 10;
        digits /= 10;
        ++exponent;
        up = last > 5 || (last == 5 && (r != 0 || (digits & 1) != 0));
    } else {
        const U128 rest = den - r;
        up = r > rest || (r == rest && (digits & 1) != 0);
    }
    if (up && ++digits == kTen18) {
        digits = kTen17;
        ++exponent;
    }
    return Digits18{digits, exponent};
}

Digits18 PrintfDigits18(long double value) {
    // "%.17Le" gives d.ddddddddddddddddde+X: 18 digits, exactly rounded. The decimal point
    // follows LC_NUMERIC and may be any text, so only the digits and the exponent are read.
    // The C library rounds by the current mode; the digits must not depend on it.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) {
        std::fesetround(FE_TONEAREST);
    }
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    if (mode != FE_TONEAREST) {
        std::fesetround(mode);
    }
    assert(length > 0 && static_cast<std::size_t>(length) < sizeof buffer);
    const char* c = buffer;
    const char* const end = buffer + std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1);
    std::uint64_t digits = 0;
    int count = 0;
    for (; c != end && count < kExactDigits; ++c) {
        if (*c >= '0' && *c <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
            ++count;
        }
    }
    while (c != end && *c != 'e') {
        ++c;
    }
    bool negative_exponent = false;
    int exponent = 0;
    for (; c != end; ++c) {
        if (*c == '-') {
            negative_exponent = true;
        } else if (*c >= '0' && *c <= '9') {
            exponent = exponent * 10 + (*c - '0');
        }
    }
    assert(count == kExactDigits && digits >= kTen17);
    return Digits18{digits, (negative_exponent ? -exponent : exponent) + 1};
}

Digits18 ExactDigits18(const RealParts& parts, long double /*value: read from its parts*/) {
    assert(parts.kind == RealKind::kFinite);
    if (const std::optional<Digits18> fast = FastDigits18(parts.mantissa, parts.exponent2)) {
        return *fast;
    }
    // The C library reads the value from its parts, rebuilt exactly in the FPU's own
    // encoding: a pseudo-denormal (exponent field 0 with the integer bit set) is worth
    // 2^-16382 to the FPU, which not every C library's printf knows (mingw-w64's halves it).
    const long double canonical =
        std::ldexp(static_cast<long double>(parts.mantissa), parts.exponent2);
    return PrintfDigits18(parts.negative ? -canonical : canonical);
}

}  // namespace detail

}  // namespace korveline::numtext
