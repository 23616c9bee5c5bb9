// Loading huge and hostile files. Each benchmark writes its file once, then loads it; the
// counters give the lines left out and the growth of the peak resident set while loading.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/table_ops.h"

namespace {

namespace fs = std::filesystem;
using korveline::table::LoadCashFlowFile;
using korveline::table::MemoryTable;

// On Linux ru_maxrss is in KiB. It is the highest value since the process started and never falls
// when memory is freed. If the call fails, the zeroed struct gives 0.
long PeakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The directory and its files stay after the run, so later runs skip the writing. Calling this
// again when the directory exists is fine.
fs::path BenchDir() {
    const fs::path dir = fs::temp_directory_path() / "korveline-huge-bench";
    fs::create_directories(dir);
    return dir;
}

// Ten million lines of about 20 bytes: some 200 MB.
fs::path TenMillionLines() {
    const fs::path path = BenchDir() / "ten-million-lines-200mb.tsv";
    // Only the name is checked, not the content. After changing what is written below, change the
    // name or delete the old file, or the earlier one is loaded again.
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        std::string line;
        for (int i = 0; i < 10'000'000; ++i) {
            line = std::to_string(i) + "\t-12345.67\t\r\n";
            out << line;
        }
    }
    return path;
}

fs::path OneLine(std::size_t bytes) {
    const fs::path path = BenchDir() / ("one-line-" + std::to_string(bytes) + ".tsv");
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        std::string chunk(1 << 20, '7');
        // Writes whole chunks of 1 MiB, so a size between two multiples is rounded up: 64 MiB
        // takes 64 chunks, 1.5 MiB would take 2. The tail after the loop adds 5 bytes more.
        for (std::size_t done = 0; done < bytes; done += chunk.size()) {
            out << chunk;
        }
        out << "\t1\t\r\n";
    }
    return path;
}

fs::path Garbage(std::size_t bytes) {
    const fs::path path = BenchDir() / ("garbage-no-ctrl-z-" + std::to_string(bytes) + ".bin");
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        // The fixed seed gives the same bytes each time the file is made, so runs stay comparable.
        std::mt19937_64 random(42);
        // No Ctrl-Z: one at the start of a line would end the input early.
        for (std::size_t i = 0; i < bytes; ++i) {
            char byte = static_cast<char>(random());
            if (byte == '\x1a') {
                byte = 'Z';
            }
            out.put(byte);
        }
    }
    return path;
}

void LoadOnce(benchmark::State& state, const fs::path& path) {
    long long left_out_messages = 0;
    const std::u16string name = path.u16string();
    // Taken after the file exists, since the path is made before this call. As the peak never
    // falls, the counter shows only growth beyond earlier benchmarks: after a peak of 300 MiB, a
    // load needing 200 MiB in total reports 0.
    const long before = PeakRssKib();
    for (auto _ : state) {
        // A new table for each load; making and destroying it is part of the timing.
        MemoryTable grid;
        LoadCashFlowFile(grid, name, [&](std::u16string_view) { ++left_out_messages; });
        benchmark::DoNotOptimize(grid);
    }
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(PeakRssKib() - before) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    // The sum over all iterations, not per load: one message per load shows as 3 with the three
    // iterations set below.
    state.counters["left_out_messages"] = static_cast<double>(left_out_messages);
}

void BM_LoadTenMillionLines(benchmark::State& state) {
    LoadOnce(state, TenMillionLines());
}

void BM_LoadOneLine64MB(benchmark::State& state) {
    LoadOnce(state, OneLine(64u << 20));
}

void BM_LoadBinaryGarbage16MB(benchmark::State& state) {
    LoadOnce(state, Garbage(16u << 20));
}

}  // namespace

// The count is fixed so that the library does not choose its own number of repeats for such long
// loads.
BENCHMARK(BM_LoadTenMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadOneLine64MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadBinaryGarbage16MB)->Unit(benchmark::kMillisecond)->Iterations(3);
