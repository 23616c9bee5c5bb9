#include "calc/geometric_scan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korveline::calc {

namespace {

// |t * log x| up to which every power x^(-t) lies within e^(+-700), inside the normal
// doubles, and so does every square or partial product that PresentValueOf forms on the
// way to it in the 80-bit format: no power can fault there, and the fast powers are
// doubles.
constexpr long double kFastNats = 700;

// log(2^1026) and a margin: a term above e^kFaultNats is more than twice the largest
// double, even after the roundings of a power and a product.
constexpr double kFaultNats = 711.3 + 1;

// The sum of the terms' magnitudes up to which no partial sum of PresentValueOf can
// leave the double range, and from which on none is far enough into the subnormals that
// its rounding matters against the bound.
constexpr double kLargestMagnitude = 0x1p1000;
constexpr double kSmallestMagnitude = 0x1p-960;

}  // namespace

GeometricScan::GeometricScan(std::span<const CashFlow> flows) {
    for (const CashFlow& flow : flows) {
        minus_times_.push_back(-flow.time);
        amounts_.push_back(flow.amount);
        log_amounts_.push_back(flow.amount == 0 ? -std::numeric_limits<double>::infinity()
                                                : std::log(std::fabs(flow.amount)));
        largest_time_ = std::max(largest_time_, std::fabs(static_cast<long double>(flow.time)));
    }
    powers_.resize(flows.size());
    ratios_.resize(flows.size());
}

void GeometricScan::Start(long double start, long double step) {
    start_ = start;
    step_ = step;
    next_ = 0;
    carried_ = 0;
    seeded_ = false;
    // A ratio beyond the doubles (a huge time) is carried only between points where every
    // power is within kFastNats, which such a time allows only at steps that small.
    for (std::size_t i = 0; i < ratios_.size(); ++i) {
        ratios_[i] = static_cast<double>(std::exp(minus_times_[i] * step));
    }
}

GeometricScan::Value GeometricScan::Next() {
    const long double z = start_ + static_cast<long double>(next_) * step_;
    ++next_;
    const long double largest_exponent = largest_time_ * std::fabs(z);
    const std::size_t n = amounts_.size();
    if (!(largest_exponent <= kFastNats)) {
        seeded_ = false;
        // The largest term's logarithm: beyond kFaultNats PresentValueOf must overflow.
        double largest_log = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < n; ++i) {
            largest_log =
                std::max(largest_log, log_amounts_[i] + static_cast<double>(minus_times_[i] * z));
        }
        return {largest_log > kFaultNats ? Value::Kind::kFault : Value::Kind::kUncertain, 0};
    }
    // Lanes of sums side by side, so that no addition waits for the one before.
    constexpr std::size_t kLanes = 8;
    double sum[kLanes] = {};
    double magnitude[kLanes] = {};
    const auto add = [&](std::size_t lane, std::size_t i, double power) {
        const double value = amounts_[i] * power;
        sum[lane] += value;
        magnitude[lane] += std::fabs(value);
    };
    std::size_t i = 0;
    if (!seeded_ || carried_ >= kScanReseedSteps) {
        const auto at = static_cast<double>(z);
        for (std::size_t k = 0; k < n; ++k) {
            powers_[k] = std::exp(minus_times_[k] * at);
        }
        seeded_ = true;
        carried_ = 0;
        for (; i + kLanes <= n; i += kLanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                add(lane, i + lane, powers_[i + lane]);
            }
        }
        for (; i < n; ++i) {
            add(0, i, powers_[i]);
        }
    } else {
        ++carried_;
        for (; i + kLanes <= n; i += kLanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                const double power = powers_[i + lane] * ratios_[i + lane];
                powers_[i + lane] = power;
                add(lane, i + lane, power);
            }
        }
        for (; i < n; ++i) {
            const double power = powers_[i] * ratios_[i];
            powers_[i] = power;
            add(0, i, power);
        }
    }
    double total = 0;
    double size = 0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        total += sum[lane];
        size += magnitude[lane];
    }
    if (!(size <= kLargestMagnitude && size >= kSmallestMagnitude)) {
        return {};
    }
    // Every difference between the fast value and PresentValueOf's, relative to the terms'
    // magnitude, with room to spare: PresentValueOf rounds each partial sum to a double
    // and its powers in the 80-bit format (their logarithm's rounding grows with
    // |t log x|); x_k is rounded to a double (|t| 2^-53); the fast powers are worked out
    // in doubles (the exponent's rounding grows with |t log x| too), and each carried
    // point adds a rounding of the ratio and of the product; the fast sums round once per
    // term.
    constexpr double kUnit48 = 0x1p-48;
    constexpr double kUnit49 = 0x1p-49;
    const auto terms = static_cast<double>(n);
    const auto largest_time = static_cast<double>(largest_time_);
    const double relative =
        kUnit48 * (2 * terms + 2 + largest_time + static_cast<double>(largest_exponent))
        + kUnit49 * static_cast<double>(carried_ + 2)
              * (1 + largest_time * std::fabs(static_cast<double>(step_)));
    if (std::fabs(total) > size * relative) {
        return {Value::Kind::kSign, total};
    }
    return {};
}

}  // namespace korveline::calc
