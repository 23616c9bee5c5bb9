// The fast scan of every rate: what it is certain of is what PresentValueOf gives, and the
// search built on it finds what a search evaluating PresentValueOf at every point finds,
// to the bit, over random tables of every shape.
#include "calc/geometric_scan.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "calc/all_rates.h"
#include "calc/present_value.h"

namespace korveline::calc {
namespace {

// Portable across standard libraries: the distributions of <random> are not.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // SplitMix64: the state steps by an odd constant, so it passes through all 2^64 values before
    // repeating, and the shifts and multiplications mix each one. Unsigned arithmetic wraps, so
    // overflow is well defined.
    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative n would
    // convert to a huge divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

    // The top 53 bits scaled by 2^-53: each result is an exact double in [0, 1), never 1 itself.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

private:
    std::uint64_t state_;
};

// A table of one of several shapes: whole periods, days over 365 (forward and backward),
// huge times, amounts from 1e-6 to 1e12 with zeros, near-cancelling pairs, polynomials
// with chosen roots (double ones among them).
std::vector<CashFlow> RandomFlows(Rng& rng) {
    std::vector<CashFlow> flows;
    const int shape = rng.Below(6);
    // Every draw moves the shared generator on, so adding or removing one here changes all the
    // tables that follow.
    const int count = 1 + rng.Below(shape == 0 ? 100 : 12);
    if (shape == 5) {
        // (x - r1)(x - r2)... as amounts at times 0, -1, -2, ...: roots at chosen rates.
        std::vector<double> coefficients = {1};
        const int roots = 1 + rng.Below(4);
        for (int k = 0; k < roots; ++k) {
            const double root =
                k > 0 && rng.Below(3) == 0 ? 1.0 / (1.0 + 0.1 * (k - 1)) : 0.2 + 3 * rng.Unit();
            // Multiplies the polynomial by (x - root), lowest power first: {1} with root 2 becomes
            // {-2, 1}, and then with root 3 {6, -5, 1}.
            std::vector<double> next(coefficients.size() + 1, 0);
            for (std::size_t i = 0; i < coefficients.size(); ++i) {
                next[i] -= coefficients[i] * root;
                next[i + 1] += coefficients[i];
            }
            coefficients = next;
        }
        for (std::size_t i = 0; i < coefficients.size(); ++i) {
            // One common factor on all the amounts leaves the roots where they are.
            flows.push_back({static_cast<double>(i), coefficients[i] * 1000});
        }
        return flows;
    }
    for (int i = 0; i < count; ++i) {
        double time = 0;
        switch (shape) {
            case 0:
            case 1:
                time = rng.Below(100);
                break;
            case 2:
                time = static_cast<double>(rng.Below(20000) - 2000) / 365;
                break;
            case 3:
                // Only three distinct times, so a table with more rows than that must repeat some.
                time = static_cast<double>(rng.Below(3)) / 365;
                break;
            default:
                time = static_cast<double>(rng.Below(4000) - 1000) * (rng.Below(2) == 0 ? 1 : 0.37);
                break;
        }
        // The exponent is uniform, not the amount, so small and huge magnitudes are equally
        // likely: a draw of 0.5 gives 10^3.
        double amount = std::pow(10.0, -6 + 18 * rng.Unit()) * (rng.Below(2) == 0 ? -1 : 1);
        if (rng.Below(10) == 0) {
            amount = 0;
        }
        flows.push_back({time, amount});
        if (rng.Below(8) == 0) {
            flows.push_back({time, -amount});  // cancels at every rate
        }
    }
    return flows;
}

// The scan's runs as FindAllRates makes them.
struct ScanRun {
    // Start and step are logarithms: point k is the growth factor exp(start + step * k).
    long double start;
    long double step;
    int points;
};

TEST(GeometricScan, WhatItIsCertainOfIsPresentValueOfs) {
    Rng rng(20260801);
    const long double low = std::log(static_cast<long double>(kLowestGrowthFactor));
    const long double high = std::log(static_cast<long double>(kHighestGrowthFactor));
    int signs = 0;
    int faults = 0;
    for (int table = 0; table < 300; ++table) {
        const std::vector<CashFlow> flows = RandomFlows(rng);
        const std::vector<DiscountTerm> terms = DiscountTerms(flows);
        GeometricScan scan(flows);
        // The first run covers the whole searched range, both ends included. The other two go
        // downwards from below it, the last reaching e^-300 times the lowest factor, where powers
        // easily leave the range of a double.
        const ScanRun runs[] = {{low, (high - low) / kScanSteps, kScanSteps + 1},
                                {low - 0.01L, -0.01L, 300},
                                {low - 0.5L, -0.5L, 600}};
        for (const ScanRun& run : runs) {
            // One scan object serves all three runs, so Start must leave nothing behind from the
            // run before.
            scan.Start(run.start, run.step);
            for (int k = 0; k < run.points; ++k) {
                const auto x = static_cast<double>(std::exp(run.start + run.step * k));
                // Taken before any continue: each call moves the scan on by one point, and
                // skipping one would pair later values with the wrong x.
                const GeometricScan::Value value = scan.Next();
                if (value.kind == GeometricScan::Value::Kind::kUncertain) {
                    continue;
                }
                const std::optional<double> pv = PresentValueOrNothing(terms, x);
                if (value.kind == GeometricScan::Value::Kind::kFault) {
                    ++faults;
                    ASSERT_FALSE(pv.has_value()) << "table " << table << " x " << x;
                } else {
                    ++signs;
                    ASSERT_TRUE(pv.has_value()) << "table " << table << " x " << x;
                    // Only the sign is compared, not the size. A zero and a negative value would
                    // agree here, so the check for zero below is needed as well.
                    ASSERT_EQ(*pv > 0, value.value > 0) << "table " << table << " x " << x;
                    ASSERT_NE(*pv, 0) << "table " << table << " x " << x;
                }
            }
        }
    }
    // The scan is certain of most points.
    EXPECT_GT(signs, 300 * 3000);
    // Without a minimum, a scan that never reported a fault would pass unnoticed.
    EXPECT_GT(faults, 10000);
}

int Sign(double value) {
    return (value > 0) - (value < 0);
}

// The search with PresentValueOf at every point: the scan and the bisection as
// FindAllRates runs them, without the fast scan.
AllRates EveryPointSearch(const std::vector<CashFlow>& flows) {
    const std::vector<DiscountTerm> terms = DiscountTerms(flows);
    const auto evaluate = [&](double x) { return PresentValueOrNothing(terms, x); };

    struct Point {
        double x;
        double pv;
    };

    // Needs a.x < b.x and values of opposite sign. Each step replaces the end whose sign the
    // midpoint shares, so the sign change stays between them.
    const auto bisect = [&](Point a, Point b) {
        for (;;) {
            const double mid = a.x + (b.x - a.x) / 2;
            // Once the ends are neighbouring doubles the midpoint rounds to one of them; without
            // this exit the loop would not end.
            if (mid <= a.x || mid >= b.x) {
                break;
            }
            const std::optional<double> pv = evaluate(mid);
            if (!pv) {
                break;
            }
            if (*pv == 0) {
                return mid;
            }
            (Sign(*pv) == Sign(a.pv) ? a : b) = Point{mid, *pv};
        }
        // Of the two ends left, the one with the value nearer zero; a tie goes to the lower.
        return std::fabs(a.pv) <= std::fabs(b.pv) ? a.x : b.x;
    };
    AllRates result;
    const long double low_log = std::log(static_cast<long double>(kLowestGrowthFactor));
    const long double high_log = std::log(static_cast<long double>(kHighestGrowthFactor));
    // The last nonzero point since the latest fault; zero_at holds the first zero met after it.
    std::optional<Point> previous;
    double zero_at = 0;
    bool zero_seen = false;
    bool in_part = false;
    for (int i = 0; i <= kScanSteps; ++i) {
        double x = kHighestGrowthFactor;
        if (i == 0) {
            x = std::nextafter(kLowestGrowthFactor, kHighestGrowthFactor);
        } else if (i < kScanSteps) {
            // The result is compared exactly, so the order of these long double operations
            // matters: another order could round x differently.
            x = static_cast<double>(std::exp(low_log + (high_log - low_log) * i / kScanSteps));
        }
        const std::optional<double> pv = evaluate(x);
        if (!pv) {
            in_part = false;
            // Forgetting the previous point keeps a sign change across a fault from counting as a
            // rate.
            previous.reset();
            zero_seen = false;
            continue;
        }
        if (!in_part) {
            result.searched.push_back({x, x});
            in_part = true;
        }
        result.searched.back().high = x;
        if (*pv == 0) {
            // Values 5, 0, 0, -3 give one rate, at the first zero; 5, 0, 2 give none, as the sign
            // does not change. Zeros with no nonzero point before them in the part are passed
            // over.
            if (previous && !zero_seen) {
                zero_at = x;
                zero_seen = true;
            }
            continue;
        }
        if (previous && Sign(previous->pv) != Sign(*pv)) {
            result.growth_factors.push_back(zero_seen ? zero_at : bisect(*previous, {x, *pv}));
        }
        previous = Point{x, *pv};
        zero_seen = false;
    }
    return result;
}

TEST(GeometricScan, FindsWhatEveryPointFinds) {
    Rng rng(365);
    int rates = 0;
    for (int table = 0; table < 400; ++table) {
        const std::vector<CashFlow> flows = RandomFlows(rng);
        const AllRates fast = FindAllRates(flows);
        const AllRates slow = EveryPointSearch(flows);
        // Exact equality of doubles, with no tolerance: the fast search must take the same
        // bisection result, not merely a close one.
        ASSERT_EQ(fast.growth_factors, slow.growth_factors) << "table " << table;
        ASSERT_EQ(fast.searched, slow.searched) << "table " << table;
        rates += static_cast<int>(fast.growth_factors.size());
    }
    // Guards against tables with so few rates that the comparison would prove little.
    EXPECT_GT(rates, 200);
}

}  // namespace
}  // namespace korveline::calc
