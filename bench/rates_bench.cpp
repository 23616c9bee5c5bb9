// The rates command over a full table of 100 complete rows, beside one present value of
// the same table: the command parses each cell once, then scans the range and bisects
// each sign change on the parsed flows, so its cost is a fixed number of evaluations. Its
// figure is its time in present values' time (the ratio of the two medians), for a table
// of periods and for a dated one.
// Beside them the profile picture of the same table, as the window redraws it after an
// edit: the picture's model alone, and the model drawn into a window's pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/flow_table.h"
#include "calc/all_rates.h"
#include "calc/dated_flows.h"
#include "calc/present_value.h"
#include "plot/drawing.h"
#include "plot/picture.h"
#include "table/memory_table.h"
#include "testing/example_settings.h"

namespace {

using korveline::bench::FlowTable;
using korveline::table::MemoryTable;

// 100 complete rows: an outlay, returns with cents, and (with `two_rates`) a closing cost
// at the end that gives the present value a second sign change.
MemoryTable RatesTable(bool two_rates) {
    if (!two_rates) {
        return FlowTable();
    }
    return FlowTable({.outlay = "-10000", .closing_cost = "-500000"});
}

void BM_Rates(benchmark::State& state) {
    const MemoryTable table = RatesTable(state.range(0) == 2);
    const auto fs = korveline::testing::EnUsSettings();
    std::size_t lines = 0;
    for (auto _ : state) {
        korveline::calc::AllRatesCommand(
            table, fs, [](std::u16string_view) {}, [&](std::u16string_view) { ++lines; });
    }
    benchmark::DoNotOptimize(lines);
}

BENCHMARK(BM_Rates)->Arg(1)->Arg(2)->ArgName("sign_changes")->Unit(benchmark::kMillisecond);

void BM_OnePresentValue(benchmark::State& state) {
    const MemoryTable table = FlowTable();
    const auto fs = korveline::testing::EnUsSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            korveline::calc::PresentValue(table, 1.1, fs, [](std::u16string_view) {}));
    }
}

BENCHMARK(BM_OnePresentValue)->Unit(benchmark::kMicrosecond);

// Every rate of a dated table of 100 flows over 30 years, beside one present value of it
// (its dates parsed, times in years): the figure is the ratio of their times.
void BM_DatedRates(benchmark::State& state) {
    const MemoryTable table = korveline::bench::DatedFlowTable();
    const auto fs = korveline::testing::EnUsSettings();
    std::size_t lines = 0;
    for (auto _ : state) {
        korveline::calc::AllRatesCommand(
            table, fs, [](std::u16string_view) {}, [&](std::u16string_view) { ++lines; });
    }
    benchmark::DoNotOptimize(lines);
}

BENCHMARK(BM_DatedRates)->Unit(benchmark::kMillisecond);

void BM_OneDatedPresentValue(benchmark::State& state) {
    const MemoryTable table = korveline::bench::DatedFlowTable();
    const auto fs = korveline::testing::EnUsSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            korveline::calc::TablePresentValue(table, 1.1, fs, [](std::u16string_view) {}));
    }
}

BENCHMARK(BM_OneDatedPresentValue)->Unit(benchmark::kMicrosecond);

void BM_ProfilePicture(benchmark::State& state) {
    const MemoryTable table = RatesTable(true);
    const auto fs = korveline::testing::EnUsSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            korveline::plot::MakePlotPicture(table, fs, [](std::u16string_view) {}));
    }
}

BENCHMARK(BM_ProfilePicture)->Unit(benchmark::kMillisecond);

// The picture made and drawn into pixels of the file picture's size, as a window of about
// that size shows it.
void BM_ProfilePixels(benchmark::State& state) {
    const MemoryTable table = RatesTable(true);
    const auto fs = korveline::testing::EnUsSettings();
    constexpr int kWidth = 800;
    constexpr int kHeight = 500;
    std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight);
    for (auto _ : state) {
        const std::optional<korveline::plot::PlotPicture> picture =
            korveline::plot::MakePlotPicture(table, fs, [](std::u16string_view) {});
        korveline::plot::DrawPicturePixels(
            *picture, reinterpret_cast<unsigned char*>(pixels.data()), kWidth, kHeight, kWidth * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_ProfilePixels)->Unit(benchmark::kMillisecond);

}  // namespace
