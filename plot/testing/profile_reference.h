#pragma once

// The tests' own reckoning of a profile, shared by the picture's tests and the plot
// command's: flows with whole times, their present value summed term by term in long
// double, its zero crossings by bisection, and the program's picture of them.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/format_settings.h"
#include "plot/picture.h"
#include "table/memory_table.h"
#include "testing/example_settings.h"

namespace korveline::plot::testing {

struct Flow {
    int time;
    double amount;
};

/// The reference present value, summed term by term in long double.
inline long double ReferencePv(const std::vector<Flow>& flows, long double rate_percent) {
    long double sum = 0;
    for (const Flow& flow : flows) {
        sum += flow.amount / std::pow(1 + rate_percent / 100, static_cast<long double>(flow.time));
    }
    return sum;
}

/// Where the reference present value crosses zero, by bisection between two rates where
/// its sign differs.
inline long double ReferenceRoot(const std::vector<Flow>& flows, long double low,
                                 long double high) {
    const bool low_positive = ReferencePv(flows, low) > 0;
    EXPECT_NE(low_positive, ReferencePv(flows, high) > 0);
    for (int i = 0; i < 200; ++i) {
        const long double mid = (low + high) / 2;
        ((ReferencePv(flows, mid) > 0) == low_positive ? low : high) = mid;
    }
    return (low + high) / 2;
}

/// The table of `flows`, one a row from row 0, written by std::to_string (a point).
inline table::MemoryTable FlowTable(const std::vector<Flow>& flows) {
    table::MemoryTable table;
    int row = 0;
    for (const Flow& flow : flows) {
        const std::string time = std::to_string(flow.time);
        table.SetCell(table::kColTime, row, std::u16string(time.begin(), time.end()));
        const std::string amount = std::to_string(flow.amount);
        table.SetCell(table::kColAmount, row, std::u16string(amount.begin(), amount.end()));
        ++row;
    }
    return table;
}

/// The picture as the program makes it; the pixel tests run the program under en_US,
/// whose currency decimals (two) bound the value ticks.
inline PlotPicture PictureOf(
    const std::vector<Flow>& flows,
    const numtext::TFormatSettings& fs = korveline::testing::EnUsSettings()) {
    const auto picture = MakePlotPicture(FlowTable(flows), fs, [](auto) {});
    EXPECT_TRUE(picture);
    return picture.value_or(PlotPicture{});
}

/// The rates' flows, with rates of return at 10 % and 20 %.
inline const std::vector<Flow> kTwoRates = {{0, -100}, {1, 230}, {2, -132}};

}  // namespace korveline::plot::testing
