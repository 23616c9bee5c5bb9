#include "calc/mirr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/present_value.h"
#include "calc/rate_input.h"
#include "numtext/format_text.h"
#include "numtext/fp_env.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"
#include "table/table_ops.h"

namespace korveline::calc {

namespace {

// A time difference with a 64-bit significand, stored as a double as AddDiscountedFlow
// takes it; beyond the double range it is the overflow fault.
double TimeSpan(double later, double earlier) {
    const auto span = static_cast<double>(static_cast<long double>(later) - earlier);
    if (std::isinf(span)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    return span;
}

void ShowBadCell(const table::ShowMessageFn& show_message, std::u16string_view what,
                 std::u16string_view raw, int row) {
    std::u16string message(what);
    message += raw;
    message += u" in row ";
    message += numtext::IntText(row);
    message += u" is no good.";
    show_message(message);
}

// The complete rows as PresentValue reads them, with its message for the first bad cell.
std::optional<std::vector<TimedAmount>> ReadFlows(const table::CellTable& table,
                                                  const numtext::TFormatSettings& fs,
                                                  const table::ShowMessageFn& show_message) {
    std::vector<TimedAmount> flows;
    std::u16string time_text;
    std::u16string amount_text;
    for (int row = 0; row < table.RowCount(); ++row) {
        table.ReadCell(table::kColTime, row, time_text);
        table.ReadCell(table::kColAmount, row, amount_text);
        if (!table::IsCompleteRow(time_text, amount_text)) {
            continue;
        }
        const std::optional<double> time = numtext::ParseReal(table::CleanCellView(time_text), fs);
        if (!time) {
            ShowBadCell(show_message, u"time value ", time_text, row);
            return std::nullopt;
        }
        const std::optional<double> amount =
            numtext::ParseReal(table::CleanCellView(amount_text), fs);
        if (!amount) {
            ShowBadCell(show_message, u"amount ", amount_text, row);
            return std::nullopt;
        }
        flows.push_back({*time, *amount});
    }
    return flows;
}

}  // namespace

ModifiedRate ModifiedRateOf(std::span<const TimedAmount> flows, double finance, double reinvest) {
    const auto is_negative = [](const TimedAmount& f) { return f.amount < 0; };
    const auto is_positive = [](const TimedAmount& f) { return f.amount > 0; };
    if (std::none_of(flows.begin(), flows.end(), is_negative)) {
        return {0, kNoNegativeAmount};
    }
    if (std::none_of(flows.begin(), flows.end(), is_positive)) {
        return {0, kNoPositiveAmount};
    }
    const auto [first, last] = std::minmax_element(
        flows.begin(), flows.end(),
        [](const TimedAmount& a, const TimedAmount& b) { return a.time < b.time; });
    const double t0 = first->time;
    const double tn = last->time;
    if (t0 == tn) {
        return {0, kNoTimeSpan};
    }
    double negatives = 0;  // discounted to t0
    double positives = 0;  // compounded to tn
    for (const TimedAmount& f : flows) {
        if (is_negative(f)) {
            negatives = AddDiscountedFlow(negatives, finance, TimeSpan(f.time, t0), f.amount);
        } else if (is_positive(f)) {
            positives = AddDiscountedFlow(positives, reinvest, TimeSpan(f.time, tn), f.amount);
        }
    }
    if (negatives == 0) {
        numtext::RaiseFault<numtext::EZeroDivide>();
    }
    const long double ratio = positives / -static_cast<long double>(negatives);
    const long double exponent = 1 / static_cast<long double>(TimeSpan(tn, t0));
    return {Power(ratio, exponent) - 1, {}};
}

void ModifiedRateOfReturn(const table::CellTable& table, std::u16string_view finance_text,
                          std::u16string_view reinvest_text, const numtext::TFormatSettings& fs,
                          const table::ShowMessageFn& show_message, const AddLineFn& add_line) {
    const std::optional<double> finance = ReadRatePercent(finance_text, fs, show_message);
    if (!finance) {
        return;
    }
    const std::optional<double> reinvest = ReadRatePercent(reinvest_text, fs, show_message);
    if (!reinvest) {
        return;
    }
    const std::optional<std::vector<TimedAmount>> flows = ReadFlows(table, fs, show_message);
    if (!flows) {
        return;
    }
    const ModifiedRate result =
        ModifiedRateOf(*flows, GrowthFactorOfRate(*finance), GrowthFactorOfRate(*reinvest));
    if (!result.reason.empty()) {
        show_message(result.reason);
        return;
    }
    add_line(numtext::FormatText(kModifiedRateLine, {result.rate * 100}, fs));
}

}  // namespace korveline::calc
