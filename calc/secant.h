#pragma once

#include <cmath>
#include <optional>
#include <utility>

namespace korveline::calc {

/// The bound on |PV| at which the rate of return search stops: the 80-bit value nearest
/// 0.01, which lies about 2e-22 below 0.01 (and so below the double nearest 0.01).
inline constexpr long double kTolerance = 0.01L;

/// The largest number of new points the search evaluates.
inline constexpr int kMaxIterations = 60;

/// The counter the search reports for a zero slope: past kMaxIterations.
inline constexpr int kZeroSlopeCount = 100;

/// True when |pv| <= kTolerance, compared with a 64-bit significand.
///   WithinTolerance(0.01)                     -> false (the double is above 0.01)
///   WithinTolerance(nextafter(0.01, 0))       -> true
///   WithinTolerance(-0.0099)                  -> true
bool WithinTolerance(double pv);

/// Where the secant through (x0, f0) and (x1, f1) crosses zero. The slope
/// m = (f1 - f0) / (x1 - x0) and the intercept b = f0 - m * x0 are each formed with a
/// 64-bit significand and stored as doubles, in that order; then, unless m is zero, the
/// new point -b / m likewise. Nothing for a zero slope.
/// Throws EInvalidOp for 0 / 0 (x1 == x0, f1 == f0), EZeroDivide for x1 == x0 with
/// f1 != f0, EOverflow when m, b or the new point leaves the double range.
///   SecantPoint(1, -100, 1.1, 10)  -> about 1.0909
///   SecantPoint(1, 100, 1.1, 100)  -> nothing
///   SecantPoint(1, 1, 1, 1)        -> EInvalidOp
///   SecantPoint(1, 1, 1, 2)        -> EZeroDivide
std::optional<double> SecantPoint(double x0, double f0, double x1, double f1);

/// The end of a search: the newest point and the counter. The search met the tolerance
/// when `iterations` <= kMaxIterations; otherwise it failed to converge.
struct SecantResult {
    double x = 0;
    int iterations = 0;
};

/// The rate of return search over `evaluate` (double -> std::optional<double>, nothing
/// when the table has a bad cell): from the growth factors 1.0 and 1.1, which are not
/// tested against the tolerance, each step forms the new point (SecantPoint), drops the
/// newest point when |f1| > |f0| and the older one otherwise (ties included), evaluates
/// the new point and stops when WithinTolerance holds there. A zero slope gives the
/// counter kZeroSlopeCount at once; kMaxIterations new points without meeting the tolerance
/// give kMaxIterations + 1.
/// Nothing when an evaluation gives nothing. Faults of SecantPoint and of `evaluate`
/// propagate.
template <class Evaluate>
std::optional<SecantResult> SecantSearch(Evaluate&& evaluate) {
    double x0 = 1.0;
    double x1 = 1.1;
    const std::optional<double> first = evaluate(x0);
    if (!first) {
        return std::nullopt;
    }
    const std::optional<double> second = evaluate(x1);
    if (!second) {
        return std::nullopt;
    }
    double f0 = *first;
    double f1 = *second;
    int iterations = 1;
    for (;;) {
        const std::optional<double> next_x = SecantPoint(x0, f0, x1, f1);
        if (!next_x) {
            return SecantResult{x1, kZeroSlopeCount};
        }
        if (std::fabs(f1) > std::fabs(f0)) {
            x1 = *next_x;
        } else {
            x0 = x1;
            f0 = f1;
            x1 = *next_x;
        }
        // The cells already parsed twice; nothing here only if the table changed meanwhile.
        const std::optional<double> next_f = evaluate(x1);
        if (!next_f) {
            return std::nullopt;
        }
        f1 = *next_f;
        if (WithinTolerance(f1)) {
            return SecantResult{x1, iterations};
        }
        ++iterations;
        if (iterations > kMaxIterations) {
            return SecantResult{x1, iterations};
        }
    }
}

/// How far on either side of the search's end point the present value is looked at for
/// its change of sign: this fraction of the growth factor.
inline constexpr long double kSignCheckStep = 0.01L;

/// The two growth factors beside `x` at which a change of sign is looked for:
/// x * (1 - kSignCheckStep) and x * (1 + kSignCheckStep), each formed with a 64-bit
/// significand and stored as a double. Nothing for an `x` at or below 0 (a growth factor
/// of no rate: at or below -100 %) or one whose upper neighbour leaves the double range.
/// Raises no floating-point fault.
///   SignCheckPoints(1)       -> 0.99, 1.01
///   SignCheckPoints(0.5)     -> 0.495, 0.505
///   SignCheckPoints(0)       -> nothing
///   SignCheckPoints(-2)      -> nothing
///   SignCheckPoints(1.79e308) -> nothing  (the upper one beyond the double range)
std::optional<std::pair<double, double>> SignCheckPoints(double x);

/// Whether the search's end point `x` is a rate of return: SignCheckPoints gives its two
/// neighbours and `evaluate_quietly` (double -> std::optional<double>: the present value,
/// nothing where it would fault, raising none) gives values of strictly opposite signs at
/// them. The present value also fades towards zero far out and has zeros at growth factors
/// at or below 0; such a point meets the tolerance but is no rate. An evaluation that gives
/// nothing shows no change of sign.
template <class Evaluate>
bool IsRateOfReturn(double x, Evaluate&& evaluate_quietly) {
    const std::optional<std::pair<double, double>> beside = SignCheckPoints(x);
    if (!beside) {
        return false;
    }
    const std::optional<double> below = evaluate_quietly(beside->first);
    if (!below) {
        return false;
    }
    const std::optional<double> above = evaluate_quietly(beside->second);
    if (!above) {
        return false;
    }
    return (*below < 0 && *above > 0) || (*below > 0 && *above < 0);
}

}  // namespace korveline::calc
