// Number texts of typical amounts and times: what the present value table and Repeat write.
#include <string>

#include <benchmark/benchmark.h>

#include "numtext/format_settings.h"
#include "numtext/format_text.h"
#include "numtext/real_text.h"
#include "testing/example_settings.h"

namespace {

using korveline::numtext::TFormatSettings;
using korveline::testing::EnUsSettings;

// Values reach the texts as doubles widened to long double, as in the program.
using TextFunction = std::u16string (*)(long double, const TFormatSettings&);

// The function is a template argument, so each instantiation calls it directly. Only functions
// matching TextFunction's two parameters fit here.
template <TextFunction text>
void MeasureText(benchmark::State& state, double value) {
    // Built before the loop, so its cost stays out of the timing.
    const TFormatSettings fs = EnUsSettings();
    long double x = value;
    for (auto _ : state) {
        // Makes the compiler assume x may have changed, so the text cannot be computed once and
        // reused across iterations.
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(text(x, fs));
    }
}

void BM_MoneyText(benchmark::State& state, double value) {
    MeasureText<korveline::numtext::MoneyText>(state, value);
}

// The second argument becomes part of the reported name, as in BM_MoneyText/amount, so keep it
// distinct within one function.
BENCHMARK_CAPTURE(BM_MoneyText, amount, -1234.56);
BENCHMARK_CAPTURE(BM_MoneyText, rate, 8.91089108910891);
BENCHMARK_CAPTURE(BM_MoneyText, large, 123456789.125);

void BM_GeneralText(benchmark::State& state, double value) {
    MeasureText<korveline::numtext::GeneralText>(state, value);
}

BENCHMARK_CAPTURE(BM_GeneralText, seven, 7.0);
BENCHMARK_CAPTURE(BM_GeneralText, one_and_a_half, 1.5);
// Summed as doubles this is 0.30000000000000004, not the double nearest 0.3.
BENCHMARK_CAPTURE(BM_GeneralText, point_one_plus_point_two, 0.1 + 0.2);
BENCHMARK_CAPTURE(BM_GeneralText, small_c_library, 1.5e-30);

// Has its own loop because the digit count is an extra argument that TextFunction has no place
// for.
void BM_FixedText2(benchmark::State& state, double value) {
    const TFormatSettings fs = EnUsSettings();
    long double x = value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(korveline::numtext::FixedText(x, 2, fs));
    }
}

BENCHMARK_CAPTURE(BM_FixedText2, rate, 8.91089108910891);
BENCHMARK_CAPTURE(BM_FixedText2, amount, -1234.56);

void BM_FormatPresentValueLine(benchmark::State& state) {
    const TFormatSettings fs = EnUsSettings();
    long double rate = 5;
    // Without an L suffix the literal is rounded to double first, then widened.
    long double value = -1234.56;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(value);
        // Arguments follow the specifiers' order: 5 goes to %.0f and -1234.56 to %m, while %%
        // takes none.
        benchmark::DoNotOptimize(
            korveline::numtext::FormatText(u"at %.0f %% PV is %m", {rate, value}, fs));
    }
}

BENCHMARK(BM_FormatPresentValueLine);

}  // namespace
