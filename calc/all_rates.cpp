/*
 * Finds the growth factors at which the present value of a set of cash flows crosses zero, and
 * writes them as lines of text. The flows become discount terms once, and a coarse scan evaluates
 * those from the lowest factor to the highest. Opposite signs at successive non-zero points mark a
 * crossing, which bisection refines unless the scan met an exact zero in between. A point that
 * cannot be evaluated ends the current part of the scan, and the command words its lines by
 * whether such gaps exist.
 */
#include "calc/all_rates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "calc/cash_flows.h"
#include "calc/commands.h"
#include "calc/present_value.h"
#include "numtext/format_text.h"

namespace korveline::calc {

namespace {

// Sign changes of the amounts ordered by time, the amounts at one time added together
// (they are one coefficient of the present value), zero sums skipped.
int CountSignChanges(std::vector<CashFlow> flows) {
    // The grouping below needs equal times to be adjacent. Amounts -100 at time 0, 50 and -50 at
    // 1, and 120 at 2 give the sums -100, 0 and 120, hence one change.
    std::stable_sort(flows.begin(), flows.end(),
                     [](const CashFlow& a, const CashFlow& b) { return a.time < b.time; });
    int changes = 0;
    int last_sign = 0;
    for (std::size_t i = 0; i < flows.size();) {
        long double sum = 0;
        const double time = flows[i].time;
        for (; i < flows.size() && flows[i].time == time; ++i) {
            sum += flows[i].amount;
        }
        const int sign = (sum > 0) - (sum < 0);
        if (sign != 0) {
            // A last_sign of 0 means no non-zero sum so far, so the first one is not a change.
            changes += last_sign != 0 && sign != last_sign ? 1 : 0;
            last_sign = sign;
        }
    }
    return changes;
}

int Sign(double value) {
    return (value > 0) - (value < 0);
}

struct Point {
    double x;
    double pv;
};

// Narrows a sign change between `a` and `b` (a.x < b.x, signs opposite and non-zero)
// until the two are neighbouring doubles, or a point gives zero or cannot be evaluated.
template <class Evaluate>
double Bisect(Point a, Point b, const Evaluate& evaluate) {
    for (;;) {
        const double mid = a.x + (b.x - a.x) / 2;
        // Between neighbouring doubles the midpoint rounds to one of the ends, which is what stops
        // the loop.
        if (mid <= a.x || mid >= b.x) {
            break;
        }
        const std::optional<double> pv = evaluate(mid);
        if (!pv) {
            break;
        }
        // Zero has to return here: its sign matches neither end, so the replacement below would
        // store it in `b` and the ends would no longer have opposite signs.
        if (*pv == 0) {
            return mid;
        }
        (Sign(*pv) == Sign(a.pv) ? a : b) = Point{mid, *pv};
    }
    return std::fabs(a.pv) <= std::fabs(b.pv) ? a.x : b.x;
}

}  // namespace

std::optional<AllRates> FindAllRates(const table::CellTable& table,
                                     const numtext::TFormatSettings& fs,
                                     const MessageOut& show_message) {
    // Each cell parsed once; a bad one gives what pv at 0 % gives for it.
    const std::optional<std::vector<CashFlow>> flows = ReadCashFlows(table, fs, show_message);
    if (!flows) {
        return std::nullopt;
    }
    return FindAllRates(*flows);
}

AllRates FindAllRates(std::span<const CashFlow> flows) {
    AllRates result;
    // The count sorts its own copy, so the terms below are built from the flows in the caller's
    // order.
    result.sign_changes = CountSignChanges({flows.begin(), flows.end()});

    // The evaluations run on the parsed flows; a fault leaves the point out.
    const std::vector<DiscountTerm> terms = DiscountTerms(flows);
    auto evaluate = [&](double x) { return PresentValueOrNothing(terms, x); };

    const long double low_log = std::log(static_cast<long double>(kLowestGrowthFactor));
    const long double high_log = std::log(static_cast<long double>(kHighestGrowthFactor));
    std::optional<Point> previous;  // the last point evaluated, when it could be
    double zero_at = 0;             // with `zero_seen`: a point since `previous` giving 0
    bool zero_seen = false;
    bool in_part = false;  // the point before could be evaluated
    for (int i = 0; i <= kScanSteps; ++i) {
        // The two ends are assigned directly, not through exp, because whole_range later compares
        // them for exact equality.
        double x = kHighestGrowthFactor;
        if (i == 0) {
            x = std::nextafter(kLowestGrowthFactor, kHighestGrowthFactor);
        } else if (i < kScanSteps) {
            // Equal steps in the logarithm multiply x by a constant ratio: with limits near 0.0001
            // and 101, step 2048 of 4096 lands near 0.1005.
            x = static_cast<double>(std::exp(low_log + (high_log - low_log) * i / kScanSteps));
        }
        const std::optional<double> pv = evaluate(x);
        // Dropping `previous` keeps a bracket from spanning the gap, and clearing in_part makes
        // the next good point open a new part.
        if (!pv) {
            in_part = false;
            previous.reset();
            zero_seen = false;
            continue;
        }
        if (!in_part) {
            result.searched.push_back({x, x});
            in_part = true;
        }
        result.searched.back().high = x;
        // An exact zero never becomes `previous`, so the signs compared below are both non-zero.
        // Values 5, 0, -3 report the x of the zero, while 5, 0, 2 report nothing; a zero with no
        // non-zero point before it in its part is ignored.
        if (*pv == 0) {
            if (previous && !zero_seen) {
                zero_at = x;
                zero_seen = true;
            }
            continue;
        }
        if (previous && Sign(previous->pv) != Sign(*pv)) {
            result.growth_factors.push_back(zero_seen ? zero_at
                                                      : Bisect(*previous, {x, *pv}, evaluate));
        }
        if (!previous) {
            previous = Point{x, *pv};
        } else {
            *previous = {x, *pv};
        }
        zero_seen = false;
    }
    result.whole_range =
        result.searched.size() == 1 && result.searched.front().high == kHighestGrowthFactor
        && result.searched.front().low == std::nextafter(kLowestGrowthFactor, kHighestGrowthFactor);
    return result;
}

void AllRatesCommand(const table::CellTable& table, const numtext::TFormatSettings& fs,
                     const MessageOut& show_message,
                     const std::function<void(std::u16string_view)>& add_line) {
    const std::optional<AllRates> rates = FindAllRates(table, fs, show_message);
    if (!rates) {
        return;
    }
    if (rates->sign_changes == 0) {
        add_line(kNeverChangeSignLine);
    } else if (rates->sign_changes == 1) {
        add_line(kChangeSignOnceLine);
    } else {
        add_line(
            numtext::FormatText(kChangeSignTimesLine, {std::int32_t{rates->sign_changes}}, fs));
    }
    const long double lowest = kLowestRatePercent;
    const long double highest = kHighestRatePercent;
    if (rates->searched.empty()) {
        add_line(numtext::FormatText(kCannotEvaluateLine, {lowest, highest}, fs));
        return;
    }
    // The parts are joined into a single line, the first wording used once and the further one for
    // the rest.
    if (!rates->whole_range) {
        std::u16string line(kEvaluatedOnlyLine);
        bool first = true;
        for (const GrowthFactorInterval& part : rates->searched) {
            line += numtext::FormatText(first ? kEvaluatedFirstPart : kEvaluatedFurtherPart,
                                        {RatePercent(part.low), RatePercent(part.high)}, fs);
            first = false;
        }
        add_line(line);
    }
    for (const double x : rates->growth_factors) {
        add_line(numtext::FormatText(kRateFoundLine, {RatePercent(x)}, fs));
    }
    // With gaps in the scan, the line claims the absence of a rate only for the parts searched.
    if (rates->growth_factors.empty()) {
        add_line(rates->whole_range ? numtext::FormatText(kNoRateLine, {lowest, highest}, fs)
                                    : std::u16string(kNoRateInPartsLine));
    }
}

}  // namespace korveline::calc
