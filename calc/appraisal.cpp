/*
 * Prints the appraisal of a table of cash flows at one given rate, line by line through
 * `add_line`. AppraisalAtRate reads the rate and the flows, turns the rate into a growth factor
 * and writes the value lines straight from the flows. For the payback lines, ByTime first reduces
 * the flows to one amount per time or day, PaybackOf walks the running total of those amounts, and
 * AddPaybackLines words the result. That path runs twice, once on the plain amounts and once on
 * the discounted ones. Dated tables are keyed by whole days, so PaybackDay can settle on an exact
 * day; periodic ones get an interpolated time.
 */
#include "calc/appraisal.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/dated_flows.h"
#include "calc/present_value.h"
#include "calc/pv_at.h"
#include "calc/rate_input.h"
#include "numtext/date_text.h"
#include "numtext/fp_env.h"

namespace korveline::calc {

namespace {

// A time difference as a double, as AddDiscountedFlow takes it; beyond the double range
// it is the overflow fault.
double TimeSpan(long double later, long double earlier) {
    const auto span = static_cast<double>(later - earlier);
    // Two finite times can still differ by more than a double holds: 1e308 less -1e308 is 2e308,
    // finite as a long double but infinite once narrowed.
    if (std::isinf(span)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    return span;
}

// The amounts of `flows`, each with its key (a dated table's days, else its time) and
// `value` of it, ordered by key, the values at one key added together.
template <class Value>
std::vector<TimedAmount> ByTime(const TableFlows& read, Value value) {
    std::vector<TimedAmount> keyed;
    keyed.reserve(read.flows.size());
    for (std::size_t i = 0; i < read.flows.size(); ++i) {
        // `days` runs parallel to `flows`, so one index serves both. Using days rather than times
        // keeps a dated table's keys whole numbers, which PaybackDay and DayText rely on.
        const long double key = read.dated ? static_cast<long double>(read.days[i])
                                           : static_cast<long double>(read.flows[i].time);
        keyed.push_back({key, value(read.flows[i])});
    }
    // The stable sort keeps rows with one key in table order, so their values are added in that
    // order; the grouping below needs equal keys to be adjacent.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const TimedAmount& a, const TimedAmount& b) { return a.time < b.time; });
    std::vector<TimedAmount> grouped;
    for (const TimedAmount& amount : keyed) {
        if (!grouped.empty() && grouped.back().time == amount.time) {
            grouped.back().amount += amount.amount;
        } else {
            grouped.push_back(amount);
        }
    }
    return grouped;
}

// The text of a time or day of a payback line: two decimals, or the short date of the day
// `days` after the first row's date.
std::u16string DayText(const TableFlows& read, long double days,
                       const numtext::TFormatSettings& fs) {
    // Keys count from the first row's date: with a first date of 1 January, `days` 31 gives 1
    // February. The cast drops nothing, as the callers pass whole days.
    const std::int64_t first = numtext::DaysFromCivil(read.first_date);
    return numtext::DateText(numtext::CivilFromDays(first + static_cast<std::int64_t>(days)), fs);
}

// The payback lines of `payback`, by `rate_line` for the texts that name the rate.
template <class RateLineFn>
void AddPaybackLines(const Payback& payback, const TableFlows& read, bool discounted,
                     const AppraisalTexts& texts, const numtext::TFormatSettings& fs,
                     const RateLineFn& rate_line, const AddLineFn& add_line) {
    // Only a periodic table passes the time to the format. For a dated one the text is formatted
    // without it and the caller appends the date.
    const auto line = [&](std::u16string_view text, std::optional<long double> time) {
        if (!discounted) {
            return time && !read.dated ? numtext::FormatText(text, {*time}, fs)
                                       : numtext::FormatText(text, {}, fs);
        }
        return time && !read.dated ? rate_line(text, {*time}) : rate_line(text, {});
    };
    switch (payback.kind) {
        case Payback::Kind::kNeverNegative:
            add_line(line(discounted ? texts.discounted_never_negative : texts.never_negative,
                          std::nullopt));
            return;
        case Payback::Kind::kStaysNegative:
            add_line(line(discounted ? texts.discounted_stays_negative : texts.stays_negative,
                          std::nullopt));
            return;
        case Payback::Kind::kTurns:
            break;
    }
    const std::u16string_view turns = discounted ? texts.discounted_payback : texts.payback;
    add_line(read.dated ? line(turns, std::nullopt) + DayText(read, PaybackDay(payback), fs)
                        : line(turns, payback.at));
    if (payback.negative_again) {
        const std::u16string_view again =
            discounted ? texts.discounted_negative_again : texts.negative_again;
        add_line(read.dated ? line(again, std::nullopt) + DayText(read, payback.again_at, fs)
                            : line(again, payback.again_at));
    }
}

}  // namespace

// Expects amounts ordered by time with one entry per time, as ByTime returns them. Finds the first
// amount that lifts a negative running total to zero or above, then looks on only for the first
// later total below zero. With no amounts, or no negative total, `kind` keeps its initial value.
Payback PaybackOf(std::span<const TimedAmount> amounts) {
    Payback payback;
    long double total = 0;
    bool was_negative = false;
    for (std::size_t j = 0; j < amounts.size(); ++j) {
        const long double before = total;
        total += amounts[j].amount;
        if (payback.kind == Payback::Kind::kTurns) {
            if (total < 0) {
                payback.negative_again = true;
                payback.again_at = amounts[j].time;
                return payback;
            }
            continue;
        }
        // Reaching exactly zero counts as paid back. Here `turning` is positive and at least
        // `deficit`, so the division below is defined and `at` falls between `before` and `after`.
        if (before < 0 && total >= 0) {
            // j > 0: the total before the first amount is zero.
            payback.kind = Payback::Kind::kTurns;
            payback.deficit = -before;
            payback.turning = amounts[j].amount;
            payback.before = amounts[j - 1].time;
            payback.after = amounts[j].time;
            // Treats the turning amount as arriving evenly over the gap. Amounts -100, 60, 80 at
            // times 0, 1, 2 give totals -100, -40, 40, so `at` is 1 + 40 / 80 * 1 = 1.5.
            payback.at = payback.before
                         + payback.deficit / payback.turning * (payback.after - payback.before);
            continue;
        }
        was_negative = was_negative || total < 0;
    }
    // A negative total that had recovered would have set kTurns, so here the total is still below
    // zero at the end.
    if (payback.kind != Payback::Kind::kTurns && was_negative) {
        payback.kind = Payback::Kind::kStaysNegative;
    }
    return payback;
}

// Meaningful only for a kTurns payback, where `turning` is not zero. A deficit of 40, a turning
// amount of 80 and a gap of 31 days give 15.5, so the day is `before` + 15.
long double PaybackDay(const Payback& payback) {
    // days = floor(deficit * gap / turning), the products exact in binary128 (a 64-bit
    // significand times a whole number of days below 2^49 needs 113 bits at most).
    using Quad = __float128;
    const long double gap = payback.after - payback.before;
    const Quad needed = static_cast<Quad>(payback.deficit) * static_cast<Quad>(gap);
    const Quad turning = payback.turning;
    // Only an estimate: the rounded quotient may land on the wrong side of a whole day. The two
    // loops then move it to the largest day count whose exact product does not exceed `needed`,
    // and the clamp and loop bounds keep it from 0 to `gap`.
    long double days = std::floor(payback.deficit / payback.turning * gap);
    days = std::clamp(days, 0.0L, gap);
    while (days < gap && static_cast<Quad>(days + 1) * turning <= needed) {
        ++days;
    }
    while (days > 0 && static_cast<Quad>(days) * turning > needed) {
        --days;
    }
    return payback.before + days;
}

// An unreadable rate or table ends the command before any line is added. Later lines are added as
// they are computed, so a fault on the way leaves the earlier ones already passed to `add_line`.
void AppraisalAtRate(const table::CellTable& table, std::u16string_view rate_text,
                     const numtext::TFormatSettings& fs, const MessageOut& show_message,
                     const AddLineFn& add_line) {
    const std::optional<double> rate = ReadRatePercent(rate_text, fs, show_message);
    if (!rate) {
        return;
    }
    const std::optional<TableFlows> read = ReadTableFlows(table, fs, show_message);
    if (!read) {
        return;
    }
    const double x = GrowthFactorOfRate(*rate);
    const AppraisalTexts& texts = read->dated ? kDatedAppraisalTexts : kPeriodicAppraisalTexts;
    const auto rate_line = [&](std::u16string_view format,
                               std::initializer_list<numtext::FormatArg> rest) {
        return RateLine(format, *rate, rest, fs);
    };

    const std::vector<DiscountTerm> terms = DiscountTerms(read->flows);
    add_line(rate_line(read->dated ? kDatedPresentValueLine : kPresentValueLine,
                       {static_cast<long double>(PresentValueOf(terms, x))}));

    double future = 0;
    // max_element of an empty range gives its end, which must not be dereferenced; without flows
    // the sum stays 0.
    if (!read->flows.empty()) {
        const CashFlow& last =
            *std::max_element(read->flows.begin(), read->flows.end(),
                              [](const CashFlow& a, const CashFlow& b) { return a.time < b.time; });
        for (const CashFlow& flow : read->flows) {
            // The amount discounted by its time less the latest: carried forward.
            future = AddDiscountedFlow(future, x, TimeSpan(flow.time, last.time), flow.amount);
        }
    }
    add_line(rate_line(texts.future_value, {static_cast<long double>(future)}));

    // Inflows and outflows are summed apart, and the index is their ratio: discounted sums of 110
    // and -100 give 1.1. Zero amounts belong to neither side.
    double positive = 0;
    double negative = 0;
    bool any_negative = false;
    for (const DiscountTerm& term : terms) {
        if (term.amount > 0) {
            positive = AddDiscountedFlow(positive, x, term.minus_time, term.amount);
        } else if (term.amount < 0) {
            negative = AddDiscountedFlow(negative, x, term.minus_time, term.amount);
            any_negative = true;
        }
    }
    if (!any_negative) {
        add_line(texts.no_profitability_index);
    } else {
        // Negative amounts exist, yet their discounted sum can still underflow to zero, which is
        // why `any_negative` is tracked apart from the sum.
        if (negative == 0) {
            numtext::RaiseFault<numtext::EZeroDivide>();
        }
        add_line(
            rate_line(texts.profitability_index, {static_cast<long double>(positive) / -negative}));
    }

    const std::vector<TimedAmount> amounts =
        ByTime(*read, [](const CashFlow& flow) { return static_cast<long double>(flow.amount); });
    AddPaybackLines(PaybackOf(amounts), *read, false, texts, fs, rate_line, add_line);
    // Each flow is discounted by its own time before grouping, even in a dated table, where the
    // day serves only as the key.
    const std::vector<TimedAmount> discounted = ByTime(*read, [&](const CashFlow& flow) {
        const long double value =
            Power(x, ExponentOf(-static_cast<long double>(flow.time))) * flow.amount;
        if (std::isinf(value)) {
            numtext::RaiseFault<numtext::EOverflow>();
        }
        return value;
    });
    AddPaybackLines(PaybackOf(discounted), *read, true, texts, fs, rate_line, add_line);
}

}  // namespace korveline::calc
