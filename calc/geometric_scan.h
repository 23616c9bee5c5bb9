#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "calc/cash_flows.h"

namespace korveline::calc {

/// The present value of flows along a run of growth factors evenly spaced in their
/// logarithm, x_k = exp(start + k * step), worked out fast: each term's power is carried
/// from one point to the next by one multiplication in doubles (and worked out afresh
/// every kScanReseedSteps points). What it tells of each point is what PresentValueOf
/// (calc/present_value.h) gives at the double nearest x_k, where it can be certain of it:
/// - the sign, where the fast value is farther from zero than a bound on every difference
///   between the two (the rounding of x_k to a double, of the powers, of PresentValueOf's
///   sum after each term, and the carrying), and every power and the sum of the terms'
///   magnitudes lie far enough inside the ranges that PresentValueOf cannot fault there;
/// - a fault, where a term alone is more than twice the largest double, so that the sum
///   of PresentValueOf must overflow at that term if not before.
/// Elsewhere it is not certain, and the caller evaluates PresentValueOf itself. So a
/// search that takes what is certain and evaluates the rest sees every sign and every
/// point that cannot be evaluated just as a search evaluating every point would.
class GeometricScan {
public:
    /// The scan of `flows` (their times and amounts as PresentValueOf takes them).
    explicit GeometricScan(std::span<const CashFlow> flows);

    /// Starts a run: the next point is x_0 = exp(start), then exp(start + step), ...
    /// `step` may be negative.
    void Start(long double start, long double step);

    /// What the scan tells of the run's next point.
    struct Value {
        enum class Kind {
            kUncertain,  ///< PresentValueOf must tell
            kSign,       ///< `value` has PresentValueOf's sign (never zero)
            kFault,      ///< PresentValueOf faults there
        };
        Kind kind = Kind::kUncertain;
        double value = 0;
    };

    Value Next();

private:
    // Each term's items apart, so that the loops run over plain arrays of doubles.
    std::vector<double> minus_times_;  // -t
    std::vector<double> amounts_;      // a
    std::vector<double> log_amounts_;  // log |a|, -inf for 0
    std::vector<double> powers_;       // x_k^(-t), while seeded
    std::vector<double> ratios_;       // exp(-t * step)
    long double largest_time_ = 0;     // the largest |t|
    long double start_ = 0;
    long double step_ = 0;
    std::size_t next_ = 0;     // k of the next point
    std::size_t carried_ = 0;  // points carried since the powers were worked out
    bool seeded_ = false;      // the powers hold the last point's
};

/// How many points the powers are carried before GeometricScan works them out afresh.
inline constexpr std::size_t kScanReseedSteps = 256;

}  // namespace korveline::calc
