#include "calc/commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/present_value.h"
#include "calc/secant.h"
#include "numtext/format_text.h"

namespace korveline::calc {

std::array<double, kRateCount> PresentValueTableFactors() {
    std::array<double, kRateCount> factors{};
    double x = 1.0;
    for (double& factor : factors) {
        factor = x;
        // Each factor is the previous one plus the step, rounded to double, so rounding carries
        // forward and a factor may differ from 1.0 plus a multiple of the step.
        x = static_cast<double>(x + kRateStep);
    }
    return factors;
}

void PresentValueTable(const table::CellTable& table, const numtext::TFormatSettings& fs,
                       const MessageOut& show_message, const AddLineFn& add_line) {
    for (const double x : PresentValueTableFactors()) {
        const std::optional<double> pv = PresentValue(table, x, fs, show_message);
        if (!pv) {
            return;
        }
        add_line(numtext::FormatText(kPresentValueLine,
                                     {RatePercent(x), static_cast<long double>(*pv)}, fs));
    }
}

namespace {

// The present value of the table by PresentValue's arithmetic, nothing where it would
// fault, raising none: for the look beside the search's end point. Every cell parsed at
// each point of the search, so the table is read once more here without a message.
auto PresentValueNear(const table::CellTable& table, const numtext::TFormatSettings& fs) {
    std::vector<CashFlow> flows;
    ForEachFlow(table, fs, [&](const CashFlow& flow) { flows.push_back(flow); });
    return [terms = DiscountTerms(flows)](double x) { return PresentValueOrNothing(terms, x); };
}

}  // namespace

void RateOfReturn(const table::CellTable& table, const numtext::TFormatSettings& fs,
                  const MessageOut& show_message, const AddLineFn& add_line) {
    const std::optional<SecantResult> result =
        SecantSearch([&](double x) { return PresentValue(table, x, fs, show_message); });
    if (!result) {
        return;
    }
    if (result->iterations > kMaxIterations
        || !IsRateOfReturn(result->x, PresentValueNear(table, fs))) {
        add_line(kFailedToConvergeLine);
        return;
    }
    add_line(numtext::FormatText(kRateOfReturnLine,
                                 {RatePercent(result->x), std::int32_t{result->iterations}}, fs));
}

}  // namespace korveline::calc
