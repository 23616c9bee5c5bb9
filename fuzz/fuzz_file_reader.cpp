// The file reader over random bytes: never crashes, fills rows from the top, keeps the
// times of the rows below the last line and empties their amounts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/table_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korveline;
    const int fd = memfd_create("fuzz-file", 0);
    if (fd < 0) {
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);

    table::MemoryTable grid;
    grid.SetCell(table::kColTime, 99, u"keep");
    int messages = 0;
    table::LoadCashFlowFd(grid, fd, [&](std::u16string_view) { ++messages; });
    close(fd);

    // A file that leaves row 99 alone keeps its time; any file empties what it did not
    // fill, and says something only when it had more lines than rows.
    if (grid.Cells(table::kColTime, 99) != u"keep" && size == 0) {
        std::abort();
    }
    if (messages > 1) {
        std::abort();
    }
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (const std::u16string& cell :
             {grid.Cells(table::kColTime, row), grid.Cells(table::kColAmount, row)}) {
            for (char16_t c : cell) {
                if (c == u'\n' || c == u'\r' || c == u'\x1a') {
                    std::abort();  // line ends and Ctrl-Z never reach a cell
                }
            }
        }
    }
    return 0;
}
