/*
 * Saves a table of cash flows to a named file, and loads one from a named file or an open
 * descriptor. Saving checks the name and the table first, then lets SaveFile call back for the
 * lines. Both ways of loading share one loop that feeds blocks to a LineReader, pass a
 * SystemFailure to ThrowFileError and hand the line count to FinishLoad.
 */
#include "table/cash_flow_file.h"

#include <cstdint>
#include <memory>

#include "table/cash_flow_lines.h"
#include "table/file_error.h"
#include "table/file_name.h"
#include "table/line_reader.h"
#include "table/safe_save.h"
#include "table/save_file.h"

namespace korveline::table {

namespace {

// Reads `file` to its end (or a Ctrl-Z at a line start) through a LineReader into
// `table`; gives the number of lines. The rows read before a failure keep their texts.
std::uint64_t ReadLines(CellTable& table, FilePort& port, FileRef file) {
    const std::unique_ptr<char[]> buffer(new char[kFileBufferSize]);
    // One reader serves the whole file, because a block can end in the middle of a line.
    LineReader reader(table);
    for (;;) {
        const std::size_t size = port.ReadSome(file, buffer.get(), kFileBufferSize);
        if (size == 0) {
            reader.Finish();
            return reader.Lines();
        }
        if (!reader.Feed(buffer.get(), size)) {
            return reader.Lines();
        }
    }
}

}  // namespace

void SaveCashFlowFile(const CellTable& table, std::u16string_view file_name, FilePort& port) {
    CheckedFileName(file_name);
    CheckSavable(table);
    SaveFile(
        file_name, [&](const WriteBytesFn& write) { WriteLines(table, write); }, port);
}

void LoadCashFlowFile(CellTable& table, std::u16string_view file_name,
                      const ShowMessageFn& show_message, FilePort& port) {
    const NativeName path = CheckedFileName(file_name);
    std::uint64_t lines = 0;
    try {
        OpenFile file(port, port.OpenToLoad(path));
        lines = ReadLines(table, port, file.Get());
        // Closing stays inside the try, so a SystemFailure from it is reported like one from
        // reading.
        file.Close();
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure, FileCommand::kLoad, file_name, path, port);
    }
    FinishLoad(table, lines, show_message);
}

void LoadCashFlowFd(CellTable& table, int fd, const ShowMessageFn& show_message, FilePort& port) {
    std::uint64_t lines = 0;
    try {
        // No OpenFile wraps the descriptor and nothing here closes it: that stays with the caller.
        lines = ReadLines(table, port, port.OfDescriptor(fd));
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure, FileCommand::kLoad, std::u16string_view(), NativeName(), port);
    }
    FinishLoad(table, lines, show_message);
}

}  // namespace korveline::table
