// The rates command over a full table of 100 complete rows, beside one present value of
// the same table: the command scans the range and bisects each sign change, reading and
// parsing every cell at every evaluation, so its cost is a fixed number of evaluations.
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "calc/all_rates.h"
#include "calc/present_value.h"
#include "numtext/testing/example_settings.h"
#include "table/memory_table.h"

namespace {

using korveline::table::kColAmount;
using korveline::table::kColTime;
using korveline::table::MemoryTable;

std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// 100 complete rows: an outlay, returns with cents, and (with `two_rates`) a closing cost
// at the end that gives the present value a second sign change.
MemoryTable FlowTable(bool two_rates) {
    MemoryTable table;
    for (int row = 0; row < MemoryTable::kRows; ++row) {
        std::string amount = std::to_string(1000 + row * 37) + ".25";
        if (row == 0) {
            amount = two_rates ? "-10000" : "-25000";
        } else if (two_rates && row == MemoryTable::kRows - 1) {
            amount = "-500000";
        }
        table.SetCell(kColTime, row, Ascii(std::to_string(row)));
        table.SetCell(kColAmount, row, Ascii(amount));
    }
    return table;
}

void BM_Rates(benchmark::State& state) {
    const MemoryTable table = FlowTable(state.range(0) == 2);
    const auto fs = korveline::numtext::testing::EnUsSettings();
    std::size_t lines = 0;
    for (auto _ : state) {
        korveline::calc::AllRatesCommand(
            table, fs, [](std::u16string_view) {}, [&](std::u16string_view) { ++lines; });
    }
    benchmark::DoNotOptimize(lines);
}

BENCHMARK(BM_Rates)->Arg(1)->Arg(2)->ArgName("sign_changes")->Unit(benchmark::kMillisecond);

void BM_OnePresentValue(benchmark::State& state) {
    const MemoryTable table = FlowTable(false);
    const auto fs = korveline::numtext::testing::EnUsSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            korveline::calc::PresentValue(table, 1.1, fs, [](std::u16string_view) {}));
    }
}

BENCHMARK(BM_OnePresentValue)->Unit(benchmark::kMicrosecond);

}  // namespace
