/*
 * Computes a modified rate of return, which needs no search because all flows are first moved to
 * two points in time. ModifiedRateOfReturn turns the typed rates and the table into factors and
 * flows, ModifiedRateOf reduces them to a rate or a reason, and the result goes out as either one
 * line or one message.
 */
#include "calc/mirr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/dated_flows.h"
#include "calc/present_value.h"
#include "calc/rate_input.h"
#include "numtext/format_text.h"
#include "numtext/fp_env.h"

namespace korveline::calc {

namespace {

// A time difference with a 64-bit significand, stored as a double as AddDiscountedFlow
// takes it; beyond the double range it is the overflow fault.
double TimeSpan(double later, double earlier) {
    // Times of 1.7e308 and -1.7e308 differ by 3.4e308, which the wider format holds; only the cast
    // makes it infinite, where the test below catches it.
    const auto span = static_cast<double>(static_cast<long double>(later) - earlier);
    if (std::isinf(span)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    return span;
}

}  // namespace

ModifiedRate ModifiedRateOf(std::span<const CashFlow> flows, double finance_factor,
                            double reinvest_factor) {
    const auto is_negative = [](const CashFlow& f) { return f.amount < 0; };
    const auto is_positive = [](const CashFlow& f) { return f.amount > 0; };
    // An empty list also returns here, so the minimum and maximum below always point at a flow.
    if (std::none_of(flows.begin(), flows.end(), is_negative)) {
        return {0, kNoNegativeAmount};
    }
    if (std::none_of(flows.begin(), flows.end(), is_positive)) {
        return {0, kNoPositiveAmount};
    }
    const auto [first, last] =
        std::minmax_element(flows.begin(), flows.end(),
                            [](const CashFlow& a, const CashFlow& b) { return a.time < b.time; });
    const double t0 = first->time;
    const double tn = last->time;
    // Past this test the span is not zero, which the division for the root's exponent relies on.
    if (t0 == tn) {
        return {0, kNoTimeSpan};
    }
    double negatives = 0;  // discounted to t0
    double positives = 0;  // compounded to tn
    for (const CashFlow& f : flows) {
        if (is_negative(f)) {
            negatives =
                AddDiscountedFlow(negatives, finance_factor, TimeSpan(f.time, t0), f.amount);
        } else if (is_positive(f)) {
            // The span is zero or negative here, and AddDiscountedFlow negates it, so the amount
            // grows: 39000 at time 1 with tn = 5 and factor 1.12 becomes 39000 * 1.12^4, about
            // 61367.
            positives =
                AddDiscountedFlow(positives, reinvest_factor, TimeSpan(f.time, tn), f.amount);
        }
    }
    // A negative amount exists, but discounting can shrink the sum to zero, so it is tested before
    // dividing.
    if (negatives == 0) {
        numtext::RaiseFault<numtext::EZeroDivide>();
    }
    // Negating the sum makes the base of the root positive. With 217297 against -120000 over 5
    // years the ratio is about 1.8108, and its fifth root less 1 is about 0.1261.
    const long double ratio = positives / -static_cast<long double>(negatives);
    const long double exponent = 1 / static_cast<long double>(TimeSpan(tn, t0));
    return {Power(ratio, exponent) - 1, {}};
}

void ModifiedRateOfReturn(const table::CellTable& table, std::u16string_view finance_percent_text,
                          std::u16string_view reinvest_percent_text,
                          const numtext::TFormatSettings& fs, const MessageOut& show_message,
                          const AddLineFn& add_line) {
    // Each input is read only after the one before it was accepted, so the user sees the message
    // for the first bad one alone.
    const std::optional<double> finance_percent =
        ReadRatePercent(finance_percent_text, fs, show_message);
    if (!finance_percent) {
        return;
    }
    const std::optional<double> reinvest_percent =
        ReadRatePercent(reinvest_percent_text, fs, show_message);
    if (!reinvest_percent) {
        return;
    }
    const std::optional<TableFlows> read = ReadTableFlows(table, fs, show_message);
    if (!read) {
        return;
    }
    const ModifiedRate result = ModifiedRateOf(read->flows, GrowthFactorOfRate(*finance_percent),
                                               GrowthFactorOfRate(*reinvest_percent));
    if (!result.reason.empty()) {
        show_message(result.reason);
        return;
    }
    add_line(numtext::FormatText(read->dated ? kDatedModifiedRateLine : kModifiedRateLine,
                                 {result.rate * 100}, fs));
}

}  // namespace korveline::calc
