#include "calc/commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "calc/present_value.h"
#include "calc/secant.h"
#include "numtext/format_text.h"

namespace korveline::calc {

double TableGrowthFactor(int k) {
    double x = 1.0;
    for (int i = 0; i < k; ++i) {
        x = static_cast<double>(x + kRateStep);
    }
    return x;
}

void PresentValueTable(const table::CellTable& table, const numtext::TFormatSettings& fs,
                       const table::ShowMessageFn& show_message, const AddLineFn& add_line) {
    for (int k = 0; k < kRateCount; ++k) {
        const double x = TableGrowthFactor(k);
        const std::optional<double> pv = PresentValue(table, x, fs, show_message);
        if (!pv) {
            return;
        }
        add_line(numtext::FormatText(kPresentValueLine,
                                     {RatePercent(x), static_cast<long double>(*pv)}, fs));
    }
}

void RateOfReturn(const table::CellTable& table, const numtext::TFormatSettings& fs,
                  const table::ShowMessageFn& show_message, const AddLineFn& add_line) {
    const std::optional<SecantResult> result =
        SecantSearch([&](double x) { return PresentValue(table, x, fs, show_message); });
    if (!result) {
        return;
    }
    if (result->iterations > kMaxIterations) {
        add_line(kFailedToConvergeLine);
        return;
    }
    add_line(numtext::FormatText(kRateOfReturnLine,
                                 {RatePercent(result->x), std::int32_t{result->iterations}}, fs));
}

}  // namespace korveline::calc
