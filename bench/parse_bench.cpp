// Parses of typical cell texts: times, amounts and repeat counts.
#include <string_view>

#include <benchmark/benchmark.h>

#include "numtext/format_settings.h"
#include "numtext/int_parse.h"
#include "numtext/real_parse.h"

namespace {

using korveline::numtext::ParseInt;
using korveline::numtext::ParseReal;
using korveline::numtext::TFormatSettings;

// The settings are default-constructed once, outside the loop, so only the parse is timed.
void BM_ParseReal(benchmark::State& state, std::u16string_view text) {
    const TFormatSettings fs;
    for (auto _ : state) {
        // Makes the compiler assume the view may have changed, so it cannot parse the constant
        // text once and reuse the result.
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(ParseReal(text, fs));
    }
}

// The second argument becomes part of the reported name, as in BM_ParseReal/amount.
BENCHMARK_CAPTURE(BM_ParseReal, amount, std::u16string_view(u"-1234.56"));
BENCHMARK_CAPTURE(BM_ParseReal, time, std::u16string_view(u"110"));
BENCHMARK_CAPTURE(BM_ParseReal, fraction, std::u16string_view(u"0.5"));
BENCHMARK_CAPTURE(BM_ParseReal, exponent, std::u16string_view(u"1e3"));
BENCHMARK_CAPTURE(BM_ParseReal, whole, std::u16string_view(u"7"));
BENCHMARK_CAPTURE(BM_ParseReal, negative_whole, std::u16string_view(u"-100"));
// Shortest text of a double: 17 digits, more than a double holds exactly.
BENCHMARK_CAPTURE(BM_ParseReal, shortest_17_digits, std::u16string_view(u"0.30000000000000004"));
// Twenty significant digits: read as a whole number they are about 3.0e19, more than the 1.8e19 an
// unsigned 64-bit integer can hold.
BENCHMARK_CAPTURE(BM_ParseReal, long_digits, std::u16string_view(u"0.30000000000000004441"));

// ParseInt takes no format settings, so the text is its only input.
void BM_ParseInt(benchmark::State& state) {
    const std::u16string_view text = u"10";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(ParseInt(text));
    }
}

BENCHMARK(BM_ParseInt);

}  // namespace
