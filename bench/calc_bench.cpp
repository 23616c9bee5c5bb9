// The calculations over a full table of 100 complete rows, each beside its floor: the same
// arithmetic over cells parsed once beforehand. The commands themselves read and parse
// every cell at every evaluation, as the program must; the ratio to the floor is what
// reading and parsing cost.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/flow_table.h"
#include "calc/commands.h"
#include "calc/present_value.h"
#include "calc/secant.h"
#include "numtext/format_settings.h"
#include "numtext/format_text.h"
#include "numtext/real_parse.h"
#include "table/memory_table.h"
#include "testing/example_settings.h"

namespace {

using korveline::calc::AddDiscountedFlow;
using korveline::numtext::TFormatSettings;
using korveline::table::CellTable;
using korveline::table::kColAmount;
using korveline::table::kColTime;
using korveline::table::MemoryTable;
using korveline::testing::EnUsSettings;

// 100 complete rows: an outlay at time 0, then returns with cents at times 1 to 99 (or
// 0.5 to 99.5).
MemoryTable FlowTable(bool fractional_times) {
    korveline::bench::FlowTableShape shape;
    shape.fractional_times = fractional_times;
    return korveline::bench::FlowTable(shape);
}

// The worst case of the rate of return search: the flows -100 at 0 and 10 at 1, spread
// over 100 rows (20 x -5 and 80 x 0.125), whose new points diverge for all 60 iterations.
MemoryTable DivergingTable() {
    MemoryTable table;
    for (int row = 0; row < MemoryTable::kRows; ++row) {
        // The sums are 20 x -5 = -100 and 80 x 0.125 = 10. Both amounts are exact in binary, so
        // splitting the flows over many rows adds no rounding of its own.
        table.SetCell(kColTime, row, row < 20 ? u"0" : u"1");
        table.SetCell(kColAmount, row, row < 20 ? u"-5" : u"0.125");
    }
    return table;
}

// The table's flows parsed once: the floor's input.
struct Flows {
    std::vector<double> times;
    std::vector<double> amounts;
};

// Every cell must hold a number under fs, because the parse results are dereferenced unchecked.
// Both table builders here fill all rows, with a decimal point that suits EnUsSettings.
Flows Parsed(const CellTable& table, const TFormatSettings& fs) {
    Flows flows;
    for (int row = 0; row < table.RowCount(); ++row) {
        flows.times.push_back(*korveline::numtext::ParseReal(table.Cells(kColTime, row), fs));
        flows.amounts.push_back(*korveline::numtext::ParseReal(table.Cells(kColAmount, row), fs));
    }
    return flows;
}

double FloorPresentValue(const Flows& flows, double x) {
    double sum = 0;
    for (std::size_t i = 0; i < flows.times.size(); ++i) {
        // Uses the calculation's own step function in row order, so that the floor differs from
        // the command in reading and parsing, not in arithmetic.
        sum = AddDiscountedFlow(sum, x, flows.times[i], flows.amounts[i]);
    }
    return sum;
}

void NoMessage(std::u16string_view) {}

// Stands in for the log. Handing the text's address to the benchmark library keeps the compiler
// from dropping the formatting as unused work.
void KeepLine(std::u16string_view line) {
    benchmark::DoNotOptimize(line.data());
}

void PresentValueBench(benchmark::State& state, bool fractional_times) {
    const MemoryTable table = FlowTable(fractional_times);
    const TFormatSettings fs = EnUsSettings();
    // The callback object is made once, before the loop, so that its construction is not timed.
    const korveline::table::ShowMessageFn show_message = NoMessage;
    for (auto _ : state) {
        // The factor 1.05 means a rate of 5 %; the floor below uses the same one, which keeps the
        // two times comparable.
        benchmark::DoNotOptimize(korveline::calc::PresentValue(table, 1.05, fs, show_message));
    }
}

void PresentValueFloorBench(benchmark::State& state, bool fractional_times) {
    // The table is only needed for this statement, as Flows holds its own doubles. Building and
    // parsing both happen before the timed loop.
    const Flows flows = Parsed(FlowTable(fractional_times), EnUsSettings());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorPresentValue(flows, 1.05));
    }
}

void BM_PresentValue_WholeTimes(benchmark::State& state) {
    PresentValueBench(state, false);
}

void BM_PresentValue_WholeTimes_Floor(benchmark::State& state) {
    PresentValueFloorBench(state, false);
}

void BM_PresentValue_FractionalTimes(benchmark::State& state) {
    PresentValueBench(state, true);
}

void BM_PresentValue_FractionalTimes_Floor(benchmark::State& state) {
    PresentValueFloorBench(state, true);
}

// Counts evaluations: each one reads both cells of every row once.
class CountingTable final : public CellTable {
public:
    // Keeps a reference, so the wrapped table must outlive this object.
    explicit CountingTable(const CellTable& inner) : inner_(inner) {}

    int RowCount() const override { return inner_.RowCount(); }

    void ReadCell(int col, int row, std::u16string& out) const override {
        ++reads_;
        inner_.ReadCell(col, row, out);
    }

    // Writes are dropped: the wrapped table is const, and the count is about reads alone.
    void SetCell(int, int, std::u16string_view) override {}

    int Selected() const override { return inner_.Selected(); }

    // For 100 rows one evaluation is 200 reads, so 12400 reads make 62. The division rounds down,
    // which hides an evaluation broken off part way, and it needs a table with at least one row.
    long Evaluations() const { return reads_ / (2L * inner_.RowCount()); }

private:
    const CellTable& inner_;
    // Mutable because ReadCell is const in the interface yet has to count.
    mutable long reads_ = 0;
};

void BM_RateOfReturn_60Iterations(benchmark::State& state) {
    const MemoryTable table = DivergingTable();
    const TFormatSettings fs = EnUsSettings();
    const korveline::table::ShowMessageFn show_message = NoMessage;
    {
        // A trial run before timing proves that the table still is the worst case. The secant
        // method needs two starting points and then one new point per iteration, hence 2 + 60 = 62
        // evaluations. The timed loop below uses the plain table, so counting costs it nothing.
        const CountingTable counting(table);
        std::u16string line;
        // The text is copied into line so that it can be compared after the call has returned.
        korveline::calc::RateOfReturn(counting, fs, show_message,
                                      [&](std::u16string_view text) { line = text; });
        if (counting.Evaluations() != 62 || line != korveline::calc::kFailedToConvergeLine) {
            state.SkipWithError("the table is not the 60-iteration worst case");
            return;
        }
    }
    const korveline::calc::AddLineFn add_line = KeepLine;
    for (auto _ : state) {
        korveline::calc::RateOfReturn(table, fs, show_message, add_line);
    }
}

void BM_RateOfReturn_60Iterations_Floor(benchmark::State& state) {
    const TFormatSettings fs = EnUsSettings();
    const Flows flows = Parsed(DivergingTable(), fs);
    const korveline::calc::AddLineFn add_line = KeepLine;
    for (auto _ : state) {
        // The flows are already parsed, so the callback always returns a filled optional; the
        // unchecked use of result below rests on that.
        const std::optional<korveline::calc::SecantResult> result = korveline::calc::SecantSearch(
            [&](double x) { return std::optional<double>(FloorPresentValue(flows, x)); });
        // An iteration count above the limit is how the search reports that it did not converge.
        // The diverging flows take this branch, so the floor here includes no number formatting;
        // the other branch mirrors the command for flows that do converge.
        if (result->iterations > korveline::calc::kMaxIterations) {
            add_line(korveline::calc::kFailedToConvergeLine);
        } else {
            add_line(korveline::numtext::FormatText(
                korveline::calc::kRateOfReturnLine,
                {korveline::calc::RatePercent(result->x), std::int32_t{result->iterations}}, fs));
        }
    }
}

void BM_PresentValueTable(benchmark::State& state) {
    const MemoryTable table = FlowTable(false);
    const TFormatSettings fs = EnUsSettings();
    const korveline::table::ShowMessageFn show_message = NoMessage;
    const korveline::calc::AddLineFn add_line = KeepLine;
    for (auto _ : state) {
        korveline::calc::PresentValueTable(table, fs, show_message, add_line);
    }
}

void BM_PresentValueTable_Floor(benchmark::State& state) {
    const TFormatSettings fs = EnUsSettings();
    const Flows flows = Parsed(FlowTable(false), fs);
    const korveline::calc::AddLineFn add_line = KeepLine;
    for (auto _ : state) {
        // x is the growth factor, so 1.0 is the 0 % line.
        double x = 1.0;
        for (int k = 0; k < korveline::calc::kRateCount; ++k) {
            const double pv = FloorPresentValue(flows, x);
            add_line(korveline::numtext::FormatText(
                korveline::calc::kPresentValueLine,
                {korveline::calc::RatePercent(x), static_cast<long double>(pv)}, fs));
            // x is a running sum rather than 1 + k * step, so each rate carries the rounding of
            // the ones before it. Computing it afresh from k could change the last digits of x,
            // and the cast brings every sum back to double before its next use.
            x = static_cast<double>(x + korveline::calc::kRateStep);
        }
    }
}

}  // namespace

// Each benchmark is registered just before its floor and in the same unit, so the two times stand
// together in the results and can be divided directly.
BENCHMARK(BM_PresentValue_WholeTimes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentValue_WholeTimes_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentValue_FractionalTimes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentValue_FractionalTimes_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RateOfReturn_60Iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RateOfReturn_60Iterations_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentValueTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentValueTable_Floor)->Unit(benchmark::kMicrosecond);
