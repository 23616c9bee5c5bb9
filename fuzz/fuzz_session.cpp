// A whole session on random bytes: load them, Present Value, Rate of Return, the present
// value at a random rate, the modified rate at two, every rate of return and the profile
// picture, Repeat with a random count from a random row, Save, Load again. Nothing
// crashes, the picture's ranges are finite and wider than zero, and the table that comes
// back holds exactly the complete rows that were saved.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "calc/all_rates.h"
#include "calc/commands.h"
#include "calc/mirr.h"
#include "calc/pv_at.h"
#include "fuzz_input.h"
#include "numtext/fp_env.h"
#include "numtext/utf.h"
#include "plot/picture.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/repeat_fill.h"
#include "table/save_refused.h"
#include "table/table_ops.h"

namespace {

// /dev/shm keeps Save's fsync calls cheap.
std::string SessionFile() {
    static const std::string path = "/dev/shm/korveline-fuzz-" + std::to_string(getpid()) + ".tsv";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korveline;
    fuzz::FuzzInput in(data, size);
    numtext::TFormatSettings fs;
    if (in.Take<std::uint8_t>() & 1) {
        fs.DecimalSeparator = u',';
        fs.ThousandSeparator = u'.';
    }
    const int selected = in.Take<std::uint8_t>() % 100;
    const std::u16string count = in.TakeText(4);
    const std::u16string rate = in.TakeText(8);
    const std::u16string reinvest = in.TakeText(8);

    const int fd = memfd_create("fuzz-session", 0);
    if (fd < 0 || write(fd, in.data(), in.size()) != static_cast<ssize_t>(in.size())) {
        std::abort();
    }
    lseek(fd, 0, SEEK_SET);
    table::MemoryTable grid;
    table::ClearTable(grid);
    const auto ignore = [](std::u16string_view) {};
    table::LoadCashFlowFd(grid, fd, ignore);
    close(fd);

    const auto no_line = [](std::u16string_view) {};
    try {
        calc::PresentValueTable(grid, fs, ignore, no_line);
    } catch (const numtext::EMathError&) {
    }
    try {
        calc::RateOfReturn(grid, fs, ignore, no_line);
    } catch (const numtext::EMathError&) {
    }
    try {
        calc::PresentValueAtRate(grid, rate, fs, ignore, no_line);
    } catch (const numtext::EMathError&) {
    }
    try {
        calc::ModifiedRateOfReturn(grid, rate, reinvest, fs, ignore, no_line);
    } catch (const numtext::EMathError&) {
    }
    try {
        calc::AllRatesCommand(grid, fs, ignore, no_line);
        if (const auto picture = plot::MakePlotPicture(grid, fs, ignore)) {
            const auto sound = [](double low, double high) {
                return std::isfinite(low) && std::isfinite(high) && low < high;
            };
            if (!sound(picture->rate_low, picture->rate_high)
                || !sound(picture->value_low, picture->value_high)) {
                std::abort();
            }
        }
    } catch (const numtext::EMathError&) {
    }
    grid.SetSelected(selected);
    table::RepeatFill(grid, count, fs);

    std::vector<std::pair<std::u16string, std::u16string>> saved;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (table::IsCompleteRow(grid, row)) {
            saved.emplace_back(table::CleanCell(grid.Cells(table::kColTime, row)),
                               table::CleanCell(grid.Cells(table::kColAmount, row)));
        }
    }
    const std::u16string name = numtext::FromUtf8(SessionFile());
    try {
        table::SaveCashFlowFile(grid, name);
    } catch (const table::ESaveRefused&) {
        return 0;  // a cell the file cannot keep: nothing to read back
    }
    table::MemoryTable back;
    table::ClearTable(back);
    table::LoadCashFlowFile(back, name, ignore);
    for (std::size_t row = 0; row < saved.size(); ++row) {
        const int r = static_cast<int>(row);
        if (back.Cells(table::kColTime, r) != saved[row].first
            || back.Cells(table::kColAmount, r) != saved[row].second) {
            std::abort();
        }
    }
    if (saved.size() < 100
        && !back.Cells(table::kColAmount, static_cast<int>(saved.size())).empty()) {
        std::abort();
    }
    return 0;
}
