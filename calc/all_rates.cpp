#include "calc/all_rates.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "calc/cash_flows.h"
#include "calc/commands.h"
#include "calc/dated_flows.h"
#include "calc/dated_rates.h"
#include "calc/geometric_scan.h"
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
    bool exact = true;  // pv is PresentValueOf's value, not only its sign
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

namespace {

// The search's evaluations: the fast scan's certain signs, PresentValueOf where they are
// not certain, and PresentValueOf again at the ends of each sign change, which bisection
// narrows on PresentValueOf alone.
class Evaluations {
public:
    explicit Evaluations(std::span<const CashFlow> flows)
        : terms_(DiscountTerms(flows)), magnitudes_(terms_), scan_(flows) {
        for (DiscountTerm& term : magnitudes_) {
            term.amount = std::fabs(term.amount);
        }
    }

    GeometricScan& Scan() { return scan_; }

    std::optional<double> Exact(double x) const { return PresentValueOrNothing(terms_, x); }

    // The point x of the scan, whose fast value is `fast`; nothing where the present value
    // cannot be evaluated.
    std::optional<Point> At(double x, const GeometricScan::Value& fast) const {
        using Kind = GeometricScan::Value::Kind;
        if (fast.kind == Kind::kSign) {
            return Point{x, fast.value, false};
        }
        if (fast.kind == Kind::kFault) {
            return std::nullopt;
        }
        const std::optional<double> pv = Exact(x);
        if (!pv) {
            return std::nullopt;
        }
        return Point{x, *pv, true};
    }

    // `p` with PresentValueOf's value; nothing if it cannot be evaluated (which a
    // certain sign rules out).
    std::optional<Point> MadeExact(const Point& p) const {
        if (p.exact) {
            return p;
        }
        const std::optional<double> pv = Exact(p.x);
        if (!pv || Sign(*pv) != Sign(p.pv)) {
            return std::nullopt;
        }
        return Point{p.x, *pv, true};
    }

    // The growth factor where the present value changes sign between `a` and `b`
    // (a.x < b.x, signs opposite), by bisection on PresentValueOf.
    std::optional<double> Root(const Point& a, const Point& b) const {
        const std::optional<Point> low = MadeExact(a);
        const std::optional<Point> high = MadeExact(b);
        if (!low || !high) {
            return std::nullopt;
        }
        return Bisect(*low, *high, [this](double x) { return Exact(x); });
    }

    // The rounding of PresentValueOf at x: each partial sum rounded to a double, some units
    // of the last digit of the terms' magnitudes.
    double Tolerance(double x) const {
        const std::optional<double> size = PresentValueOrNothing(magnitudes_, x);
        return size ? *size * static_cast<double>(terms_.size() + 2) * 0x1p-48 : 0;
    }

    // Whether the sign of `p` is the present value's rather than its rounding's: a certain
    // sign always, an evaluated one beyond Tolerance.
    bool Clear(const Point& p) const { return !p.exact || std::fabs(p.pv) > Tolerance(p.x); }

    // The rates between a.x and c.x around b, three neighbouring points of one sign with
    // |b| the least, where the present value may touch zero or cross it twice between two
    // points of the scan: the extreme of the present value between a and c, found by
    // golden-section search on PresentValueOf; two rates when it lies beyond zero (each
    // narrowed by bisection), one where it is zero to within the rounding of the
    // evaluation (a touching rate), none otherwise. In order.
    std::vector<double> TouchingRates(const Point& a, const Point& c, int sign) const {
        constexpr long double kGolden = 0.6180339887498948482L;
        double low = a.x;
        double high = c.x;
        const auto value = [&](double x) { return Exact(x); };
        double inner_low = static_cast<double>(high - kGolden * (high - low));
        double inner_high = static_cast<double>(low + kGolden * (high - low));
        std::optional<double> f_low = value(inner_low);
        std::optional<double> f_high = value(inner_high);
        for (int i = 0; i < kTouchIterations && f_low && f_high; ++i) {
            for (const auto& [x, f] :
                 {std::pair{inner_low, *f_low}, std::pair{inner_high, *f_high}}) {
                if (Sign(f) == -sign || f == 0) {
                    return Beyond(a, Point{x, f, true}, c);
                }
            }
            if (sign * *f_low <= sign * *f_high) {
                high = inner_high;
                inner_high = inner_low;
                f_high = f_low;
                inner_low = static_cast<double>(high - kGolden * (high - low));
                f_low = value(inner_low);
            } else {
                low = inner_low;
                inner_low = inner_high;
                f_low = f_high;
                inner_high = static_cast<double>(low + kGolden * (high - low));
                f_high = value(inner_high);
            }
            if (!(inner_low < inner_high)) {
                break;
            }
        }
        if (!f_low || !f_high) {
            return {};
        }
        const bool lower = sign * *f_low <= sign * *f_high;
        const Point extreme{lower ? inner_low : inner_high, lower ? *f_low : *f_high, true};
        if (Sign(extreme.pv) == -sign || !Clear(extreme)) {
            return Beyond(a, extreme, c);
        }
        return {};
    }

private:
    // The rates about `middle`, whose sign is opposite to a's and c's, or which is zero
    // within the rounding: there the present value touches zero (one rate), else it
    // crosses zero on either side (two rates).
    std::vector<double> Beyond(const Point& a, const Point& middle, const Point& c) const {
        if (!Clear(middle)) {
            return {middle.x};
        }
        std::vector<double> rates;
        for (const auto& [low, high] : {std::pair{a, middle}, std::pair{middle, c}}) {
            if (const std::optional<double> rate = Root(low, high)) {
                rates.push_back(*rate);
            }
        }
        return rates;
    }

    std::vector<DiscountTerm> terms_;
    std::vector<DiscountTerm> magnitudes_;  // the terms with |amount|
    GeometricScan scan_;
};

// The scan below kLowestGrowthFactor toward 0, from `first` (the lowest point of the
// range, when it could be evaluated) down, until a point cannot be evaluated, the growth
// factors leave the normal doubles, or `wanted` rates are found. The rates, lowest first.
std::vector<double> ScanTowardZero(Evaluations& evaluations, std::optional<Point> first,
                                   long double step, std::size_t wanted, int& lowest_sign) {
    std::vector<double> found;
    const long double start = std::log(static_cast<long double>(kLowestGrowthFactor));
    const long double lowest = std::log(static_cast<long double>(kSmallestScannedFactor));
    GeometricScan& scan = evaluations.Scan();
    scan.Start(start - step, -step);
    std::optional<Point> previous = first;  // the point above, when it gave no zero
    std::optional<Point> zero_at;           // a point since `previous` that gave zero
    for (long double z = start - step; z >= lowest && found.size() < wanted; z -= step) {
        const auto x = static_cast<double>(std::exp(z));
        const std::optional<Point> point = evaluations.At(x, scan.Next());
        if (!point) {
            break;
        }
        if (point->pv == 0) {
            if (previous && !zero_at) {
                zero_at = point;
            }
            continue;
        }
        lowest_sign = Sign(point->pv);
        if (previous && Sign(previous->pv) != Sign(point->pv)
            && (evaluations.Clear(*previous) || evaluations.Clear(*point))) {
            if (zero_at) {
                found.push_back(zero_at->x);
            } else if (const std::optional<double> root = evaluations.Root(*point, *previous)) {
                found.push_back(*root);
            }
        }
        previous = point;
        zero_at.reset();
    }
    std::reverse(found.begin(), found.end());
    return found;
}

}  // namespace

AllRates FindAllRates(std::span<const CashFlow> flows, RateRange range) {
    AllRates result;
    result.sign_changes = CountSignChanges({flows.begin(), flows.end()});

    // The evaluations run on the parsed flows; a fault leaves the point out.
    Evaluations evaluations(flows);
    GeometricScan& scan = evaluations.Scan();

    const long double low_log = std::log(static_cast<long double>(kLowestGrowthFactor));
    const long double high_log = std::log(static_cast<long double>(kHighestGrowthFactor));
    scan.Start(low_log, (high_log - low_log) / kScanSteps);
    std::optional<Point> previous;  // the last point evaluated, when it could be
    std::optional<Point> before;    // the point before `previous`, when next to it
    std::optional<Point> first;     // the range's lowest point, when it could be evaluated
    int touch_searches = 0;
    double zero_at = 0;  // with `zero_seen`: a point since `previous` giving 0
    bool zero_seen = false;
    bool in_part = false;  // the point before could be evaluated
    for (int i = 0; i <= kScanSteps; ++i) {
        double x = kHighestGrowthFactor;
        if (i == 0) {
            x = std::nextafter(kLowestGrowthFactor, kHighestGrowthFactor);
        } else if (i < kScanSteps) {
            x = static_cast<double>(std::exp(low_log + (high_log - low_log) * i / kScanSteps));
        }
        const std::optional<Point> point = evaluations.At(x, scan.Next());
        if (!point) {
            in_part = false;
            previous.reset();
            before.reset();
            zero_seen = false;
            continue;
        }
        if (i == 0) {
            first = point;
        }
        if (result.lowest_sign == 0) {
            result.lowest_sign = Sign(point->pv);
        }
        if (i == kScanSteps) {
            result.highest_sign = Sign(point->pv);
        }
        if (!in_part) {
            result.searched.push_back({x, x});
            in_part = true;
        }
        result.searched.back().high = x;
        if (point->pv == 0) {
            if (previous && !zero_seen) {
                zero_at = x;
                zero_seen = true;
            }
            before.reset();
            continue;
        }
        result.last_sign = Sign(point->pv);
        // Toward -100 % (dated tables), a change between two values within the rounding
        // of the sum is the rounding's, not a rate.
        if (previous && Sign(previous->pv) != Sign(point->pv)
            && (range == RateRange::kStandard || evaluations.Clear(*previous)
                || evaluations.Clear(*point))) {
            if (zero_seen) {
                result.growth_factors.push_back(zero_at);
            } else if (const std::optional<double> root = evaluations.Root(*previous, *point)) {
                result.growth_factors.push_back(*root);
            }
        } else if (range == RateRange::kTowardMinus100 && before && previous && !zero_seen
                   && Sign(before->pv) == Sign(point->pv) && Sign(previous->pv) == Sign(point->pv)
                   && std::fabs(previous->pv) < std::fabs(before->pv)
                   && std::fabs(previous->pv) <= std::fabs(point->pv)
                   && touch_searches < kMaxTouchSearches && evaluations.Clear(*before)
                   && evaluations.Clear(*point)) {
            // The present value comes nearest zero at `previous` without crossing it there.
            ++touch_searches;
            for (const double rate : evaluations.TouchingRates(*before, *point, Sign(point->pv))) {
                result.growth_factors.push_back(rate);
            }
        }
        before = zero_seen ? std::nullopt : previous;
        previous = point;
        zero_seen = false;
    }
    result.whole_range =
        result.searched.size() == 1 && result.searched.front().high == kHighestGrowthFactor
        && result.searched.front().low == std::nextafter(kLowestGrowthFactor, kHighestGrowthFactor);

    // Below the range, only as many rates can exist as the amounts change sign (Descartes'
    // rule of signs holds for any real exponents); with all of them found the scan is
    // done. Its step follows the flows' span: the powers change by the same factor per
    // step whatever the span.
    const std::size_t wanted = static_cast<std::size_t>(result.sign_changes);
    if (range == RateRange::kTowardMinus100 && result.growth_factors.size() < wanted) {
        const auto [earliest, latest] = std::minmax_element(
            flows.begin(), flows.end(),
            [](const CashFlow& a, const CashFlow& b) { return a.time < b.time; });
        const long double span = static_cast<long double>(latest->time) - earliest->time;
        if (span > 0) {
            const long double step =
                std::max((high_log - low_log) / kScanSteps, kLowScanSpanStep / span);
            std::vector<double> below =
                ScanTowardZero(evaluations, first, step, wanted - result.growth_factors.size(),
                               result.lowest_sign);
            result.growth_factors.insert(result.growth_factors.begin(), below.begin(), below.end());
        }
    }
    // As a thrown fault does, the scan leaves no condition pending.
    std::feclearexcept(FE_ALL_EXCEPT);
    return result;
}

void PeriodicRatesLines(std::span<const CashFlow> flows, const numtext::TFormatSettings& fs,
                        const AddLineFn& add_line) {
    const AllRates found = FindAllRates(flows);
    const AllRates* const rates = &found;
    add_line(SignChangesLine(rates->sign_changes, fs));
    const long double lowest = kLowestRatePercent;
    const long double highest = kHighestRatePercent;
    if (rates->searched.empty()) {
        add_line(numtext::FormatText(kCannotEvaluateLine, {lowest, highest}, fs));
        return;
    }
    if (!rates->whole_range) {
        add_line(SearchedPartsLine(*rates, fs));
    }
    for (const double x : rates->growth_factors) {
        add_line(numtext::FormatText(kRateFoundLine, {RatePercent(x)}, fs));
    }
    if (rates->growth_factors.empty()) {
        add_line(rates->whole_range ? numtext::FormatText(kNoRateLine, {lowest, highest}, fs)
                                    : std::u16string(kNoRateInPartsLine));
    }
}

std::u16string SignChangesLine(int sign_changes, const numtext::TFormatSettings& fs) {
    if (sign_changes == 0) {
        return std::u16string(kNeverChangeSignLine);
    }
    if (sign_changes == 1) {
        return std::u16string(kChangeSignOnceLine);
    }
    return numtext::FormatText(kChangeSignTimesLine, {std::int32_t{sign_changes}}, fs);
}

std::u16string SearchedPartsLine(const AllRates& rates, const numtext::TFormatSettings& fs) {
    std::u16string line(kEvaluatedOnlyLine);
    bool first = true;
    for (const GrowthFactorInterval& part : rates.searched) {
        line += numtext::FormatText(first ? kEvaluatedFirstPart : kEvaluatedFurtherPart,
                                    {RatePercent(part.low), RatePercent(part.high)}, fs);
        first = false;
    }
    return line;
}

void AllRatesCommand(const table::CellTable& table, const numtext::TFormatSettings& fs,
                     const MessageOut& show_message, const AddLineFn& add_line) {
    const std::optional<TableFlows> read = ReadTableFlows(table, fs, show_message);
    if (!read) {
        return;
    }
    if (read->dated) {
        DatedRatesLines(*read, fs, add_line);
    } else {
        PeriodicRatesLines(read->flows, fs, add_line);
    }
}

}  // namespace korveline::calc
