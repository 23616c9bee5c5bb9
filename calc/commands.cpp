#include "calc/commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "calc/present_value.h"
#include "calc/secant.h"
#include "numtext/format_text.h"

namespace korveline::calc {

namespace {

// The growth factor's step, 0.01 in the 80-bit format: x + kRateStep is formed with a
// 64-bit significand and stored as a double, which for these 31 steps gives the same
// doubles as adding the double nearest 0.01 (from 1.13 on, one unit above the double
// nearest 1 + k/100).
constexpr long double kRateStep = 0.01L;
constexpr int kRateCount = 31;

// (x - 1) * 100 with a 64-bit significand: within 3e-14 of the whole rate, so the line
// for 13 % never reads 13.00000000000001.
long double RatePercent(double x) {
    return (x - 1.0L) * 100;
}

}  // namespace

void PresentValueTable(const table::CellTable& table, const numtext::TFormatSettings& fs,
                       const table::ShowMessageFn& show_message, const AddLineFn& add_line) {
    double x = 1.0;
    for (int k = 0; k < kRateCount; ++k) {
        const std::optional<double> pv = PresentValue(table, x, fs, show_message);
        if (!pv) {
            return;
        }
        add_line(numtext::FormatText(u"at %.0f %% PV is %m",
                                     {RatePercent(x), static_cast<long double>(*pv)}, fs));
        x = static_cast<double>(x + kRateStep);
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
        add_line(u"Failed to converge");
        return;
    }
    add_line(numtext::FormatText(u"Rate of return is %.2f %% after %d iterations",
                                 {RatePercent(result->x), std::int32_t{result->iterations}}, fs));
}

}  // namespace korveline::calc
