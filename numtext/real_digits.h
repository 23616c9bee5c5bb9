#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The decimal digits behind GeneralText, FixedText and MoneyText (real_digits.cpp). Internal
// to numtext; declared here so that the tests can hold the two exact conversions against each
// other.

namespace korveline::numtext::detail {

/// The powers of ten that a std::uint64_t holds: kPow10[n] is 10^n.
inline constexpr std::array<std::uint64_t, 20> kPow10 = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        p[i] = p[i - 1] * 10;
    }
    return p;
}();

/// How many significant digits the exact conversions give: every text is cut from these.
inline constexpr int kExactDigits = 18;

/// A positive real as kExactDigits significant digits (the 18 of the name): value = digits
/// x 10^(exponent - 18), that is 0.d1d2...d18 x 10^exponent, with 10^17 <= digits < 10^18.
struct Digits18 {
    std::uint64_t digits = 0;
    int exponent = 0;

    friend bool operator==(const Digits18&, const Digits18&) = default;
};

/// The kExactDigits significant digits of m x 2^e (m > 0), rounded to nearest with ties to even on
/// the exact value, by 128-bit integer arithmetic; nothing when that arithmetic cannot
/// hold the value (then `PrintfDigits18` answers).
///   FastDigits18(5, -1)     -> 250000000000000000, exponent 1    (2.5)
///   FastDigits18(1, 100)    -> 126765060022822940, exponent 31   (2^100, rounded down)
///   FastDigits18(1, 200)    -> nothing                           (2^200 does not fit)
///   FastDigits18(1, -16445) -> nothing                           (the least subnormal)
std::optional<Digits18> FastDigits18(std::uint64_t m, int e);

/// The same digits for any finite non-zero long double (the sign is ignored), through the
/// C library's exact "%.17Le" conversion, run in the nearest-even rounding mode;
/// independent of LC_NUMERIC and of the caller's rounding mode.
///   PrintfDigits18(-2.5L) -> 250000000000000000, exponent 1
Digits18 PrintfDigits18(long double value);

/// The kinds of long double, from its bits alone (no floating-point operation, so no
/// exception flag is ever raised, not even for a signalling NaN).
enum class RealKind { kZero, kFinite, kInfinite, kNaN };

/// A long double taken apart: |value| = mantissa x 2^exponent2 for finite values.
/// Unnormals (a zero integer bit with a non-zero exponent, which the FPU refuses as
/// operands) count as NaN.
struct RealParts {
    RealKind kind = RealKind::kZero;
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent2 = 0;
};

/// Splits `value` into its parts.
///   SplitReal(-2.5L) -> kFinite, negative, mantissa 0xA000000000000000, exponent2 -62
RealParts SplitReal(long double value);

/// The kExactDigits digits of a finite non-zero value (fast path first, C library otherwise).
Digits18 ExactDigits18(const RealParts& parts, long double value);

}  // namespace korveline::numtext::detail
