/*
 * Writes the result lines for the rates of return of a dated table. A single FindAllRates search
 * supplies the growth factors found and the signs met along the range, and DatedRatesLines reports
 * them in order through add_line. Only when no rate was found does NoRateLine go back to the flows
 * for a reason; its tests build on one another, so their order matters.
 */
#include "calc/dated_rates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "numtext/format_text.h"

namespace korveline::calc {

namespace {

int Sign(long double value) {
    return (value > 0) - (value < 0);
}

// The line that says why a dated table has no rate of return.
std::u16string NoRateLine(const TableFlows& read, const AllRates& rates,
                          const numtext::TFormatSettings& fs) {
    const auto has = [&](auto test) {
        return std::any_of(read.flows.begin(), read.flows.end(), test);
    };
    const bool negative = has([](const CashFlow& f) { return f.amount < 0; });
    const bool positive = has([](const CashFlow& f) { return f.amount > 0; });
    // Zero amounts have neither sign, so this test must come first: with all amounts zero the next
    // two would hold as well.
    if (!negative && !positive) {
        return std::u16string(kNoRateAllZeroLine);
    }
    if (!negative) {
        return std::u16string(kNoRateNoNegativeLine);
    }
    if (!positive) {
        return std::u16string(kNoRateNoPositiveLine);
    }
    // The sum of each day's amounts: the present value's coefficients.
    std::map<std::int64_t, long double> day_sums;
    for (std::size_t i = 0; i < read.flows.size(); ++i) {
        day_sums[read.days[i]] += read.flows[i].amount;
    }
    // Amounts of both signs exist by now, so the map is not empty. One day whose amounts cancel
    // ends here too.
    if (day_sums.size() == 1) {
        return std::u16string(kNoRateOneDayLine);
    }
    // The map is ordered by day, and a day that cancels has no say in the limits: 5 and -5 on day
    // 0 with -3 on day 10 leave -3 as both earliest and latest sum.
    const auto earliest = std::find_if(day_sums.begin(), day_sums.end(),
                                       [](const auto& day) { return day.second != 0; });
    if (earliest == day_sums.end()) {
        return std::u16string(kNoRateDaysCancelLine);
    }
    const long double highest = kHighestRatePercent;
    // At ever higher rates the earliest day's sum outweighs all others.
    if (rates.highest_sign != 0 && rates.highest_sign != Sign(earliest->second)) {
        return numtext::FormatText(kNoRateOnlyAboveLine, {highest}, fs);
    }
    // This cannot come up empty, as the search from the front has already found a nonzero sum.
    const auto latest = std::find_if(day_sums.rbegin(), day_sums.rend(),
                                     [](const auto& day) { return day.second != 0; });
    // Toward -100 % the latest day's sum outweighs all others.
    if (rates.lowest_sign != 0 && rates.lowest_sign != Sign(latest->second)) {
        return numtext::FormatText(kNoRateOnlyBelowLine, {}, fs);
    }
    // Only a search without gaps can speak for the range up to the highest rate; otherwise the
    // line claims no more than the part searched.
    if (rates.whole_range) {
        return numtext::FormatText(
            rates.last_sign < 0 ? kNoRateStaysBelowLine : kNoRateStaysAboveLine, {highest}, fs);
    }
    return std::u16string(rates.last_sign < 0 ? kNoRateBelowInPartLine : kNoRateAboveInPartLine);
}

}  // namespace

void DatedRatesLines(const TableFlows& read, const numtext::TFormatSettings& fs,
                     const AddLineFn& add_line) {
    const AllRates rates = FindAllRates(read.flows, RateRange::kTowardMinus100);
    add_line(SignChangesLine(rates.sign_changes, fs));
    if (rates.searched.empty()) {
        const long double lowest = kLowestRatePercent;
        const long double highest = kHighestRatePercent;
        add_line(numtext::FormatText(kCannotEvaluateLine, {lowest, highest}, fs));
        return;
    }
    if (!rates.whole_range) {
        add_line(SearchedPartsLine(rates, fs));
    }
    for (const double x : rates.growth_factors) {
        add_line(numtext::FormatText(kDatedRateFoundLine, {RatePercent(x)}, fs));
    }
    // Distance is measured between growth factors: 1.02 and 1.25 lie 0.08 and 0.15 from 1.1, so
    // the first is reported.
    if (rates.growth_factors.size() >= 2) {
        // The first of two as near: the lower.
        const double nearest = *std::min_element(
            rates.growth_factors.begin(), rates.growth_factors.end(), [](double a, double b) {
                return std::fabs(a - kSpreadsheetGuessFactor)
                       < std::fabs(b - kSpreadsheetGuessFactor);
            });
        add_line(numtext::FormatText(kNearestGuessLine, {RatePercent(nearest)}, fs));
    }
    if (rates.growth_factors.empty()) {
        add_line(NoRateLine(read, rates, fs));
    }
}

}  // namespace korveline::calc
